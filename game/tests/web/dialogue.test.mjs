// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The end-to-end cases of game/tests/e2e/ played in the page: each line of a case's input typed
// at the terminal when the game asks for it. What the game wrote to the terminal (the stream,
// less the echo of the keys) is the case's expected output byte for byte, with the terminal's
// clear before each rules screen; the terminal shows the last screen as a terminal would; and
// guess.txt, downloaded, is the case's expected log. A case whose log is blocked plays in the
// storage test, where the browser refuses the page its storage; a case of --history is the
// page's History button.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { e2eCases, GamePage, launch, layDownLog, playRuns, readCase, serve } from './harness.mjs';

let site;
let chrome;

before(async () => {
    site = await serve();
    chrome = await launch();
});

after(async () => {
    await chrome?.close();
    await site?.close();
});

// Plays case c in a browser context of its own, whose storage starts empty.
async function playCase(context, c) {
    if (c.before !== null) await layDownLog(context, site, c.before);
    const game = await GamePage.open(context, site);
    try {
        if (c.args.length > 0) {
            await showHistory(game, c);
        } else {
            await playRuns(game, c);
        }
        const log = await game.download(chrome.downloads);
        assert.equal(log?.toString('utf8') ?? null, c.log, 'guess.txt');
        assert.deepEqual(game.problems, []);
    } finally {
        await game.close();
    }
}

// A case of --history is the page's History: the game that the page started ends, at its first
// prompt, and the history shows, at a terminal as wide as the case's.
async function showHistory(game, c) {
    assert.deepEqual(c.args, ['--history'], 'the page runs the program with --history alone');
    assert.equal(await game.page.evaluate(() => window.pageTerminal.cols), c.columns ?? 80, "the terminal's width");
    const start = await game.streamLength();
    await game.click('History');
    await game.page.waitForFunction(() => !document.getElementById('history').disabled, { polling: 20 });
    assert.equal((await game.stream()).slice(start), c.stdout, 'what the history wrote to the terminal');
    assert.equal(await game.status(), 'The history of guess.txt is in the terminal: New game starts a game.');
}

describe('the end-to-end cases, typed at the page', () => {
    for (const name of e2eCases()) {
        const c = readCase(name);
        if (c.logBlocked) continue;
        test(name, async () => {
            const context = await chrome.browser.createBrowserContext();
            try {
                await playCase(context, c);
            } finally {
                await context.close();
            }
        });
    }
});
