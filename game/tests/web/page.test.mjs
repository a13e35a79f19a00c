// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The page around the terminal: its buttons (New game, History, Download guess.txt, Clear
// guess.txt), its Content-Security-Policy and what it loads, and the game played again without
// the network once the site has been visited.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { GamePage, launch, layDownLog, playLines, readCase, serve, siteDir, withoutEcho } from './harness.mjs';

let chrome;

before(async () => {
    chrome = await launch();
});

after(async () => {
    await chrome?.close();
});

// Runs play(game, site, context) on a page of a site served for it alone, in a browser context
// of its own whose storage starts empty; then the page has had no problem.
// With log, guess.txt holds it when the page opens.
async function withGame(play, { log } = {}) {
    const site = await serve();
    const context = await chrome.browser.createBrowserContext();
    try {
        if (log) await layDownLog(context, site, log);
        const game = await GamePage.open(context, site);
        await play(game, site, context);
        assert.deepEqual(game.problems, []);
    } finally {
        await context.close();
        await site.close();
    }
}

async function logText(game) {
    return (await game.download(chrome.downloads))?.toString('utf8') ?? null;
}

const header = '\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n';
const farewellLine = 'ZORVA guessinggame wishes you good luck. Your balance money is RS. ';

describe('the buttons', () => {
    test('are labelled as the player reads them', async () => {
        await withGame(async (game) => {
            const labels = await game.page.$$eval('button', (buttons) => buttons.map((button) => button.textContent));
            assert.deepEqual(labels, ['New game', 'History', 'Download guess.txt', 'Clear guess.txt']);
        });
    });

    test('New game ends the game being played as an interruption, then starts another', async () => {
        await withGame(async (game) => {
            for (const line of ['', 'Guest', '30', '500', '100']) await game.answer(line);
            const at = await game.streamLength();
            await game.click('New game');
            await game.waitForState(['waiting']);
            const shown = (await game.stream()).slice(at);
            // The farewell of the game that ended, then the next game's banner and first question.
            assert.ok(shown.startsWith(`\n\n\n${'$'.repeat(70)}\n\n\n${farewellLine}500\n`), JSON.stringify(shown.slice(0, 200)));
            assert.ok(shown.endsWith('PRESS "ENTER\n'));
            assert.equal(shown.split('$$ GUESSING GAME $$').length, 2, 'one banner, the new game\'s');
            assert.equal(await logText(game), `${header}BETAMOUNT1:100\nCURRENT AMOUNT IN HAND: RS.500\n`);
            // The new game plays as any does, from its banner on.
            const c = readCase('full_game');
            const typed = await playLines(game, c.input);
            assert.equal(withoutEcho(await game.stream(), typed, at + shown.indexOf('*'.repeat(120))), c.stdout);
        });
    });

    test('History shows the history of guess.txt, the game being played ended first', async () => {
        const c = readCase('history');
        await withGame(async (game) => {
            for (const line of ['', 'Guest', '30', '500']) await game.answer(line);
            const at = await game.streamLength();
            await game.click('History');
            await game.page.waitForFunction(() => !document.getElementById('history').disabled, { polling: 20 });
            const shown = (await game.stream()).slice(at);
            // The game ended with its farewell and its closing line, which the history reads.
            const history = shown.indexOf('Games\n');
            assert.ok(shown.slice(0, history).endsWith(`${farewellLine}500\n\n${'$'.repeat(70)}\n`), shown);
            // Among its games, the one just ended: a deposit of 500, no round, 500 left.
            assert.match(shown.slice(history), /^ +4 +Guest +500 +0 +0 +500 +\+?0$/m);
            assert.equal(await game.status(), 'The history of guess.txt is in the terminal: New game starts a game.');
            assert.equal(await logText(game), `${c.before}${header}CURRENT AMOUNT IN HAND: RS.500\n`);
        }, { log: c.before });
    });

    test('Download guess.txt before any game is recorded gives the empty log', async () => {
        await withGame(async (game) => {
            await game.control('c');
            await game.waitForState(['over']);
            assert.equal(await logText(game), '');
        });
    });

    test('Clear guess.txt asks first, and keeps the log when the answer is no', async () => {
        await withGame(async (game) => {
            const c = readCase('full_game');
            await playLines(game, c.input);
            game.confirmDialogs = false;
            await game.click('Clear guess.txt');
            await game.page.waitForFunction(() => !document.getElementById('clear').disabled, { polling: 20 });
            assert.deepEqual(game.dialogs, ['Clear guess.txt? Every game recorded in it is lost.']);
            assert.equal(await logText(game), c.log);
            game.confirmDialogs = true;
            await game.click('Clear guess.txt');
            await game.page.waitForFunction(() => !document.getElementById('clear').disabled, { polling: 20 });
            assert.equal(await game.status(), 'guess.txt is cleared.');
            assert.equal(await logText(game), '');
        });
    });

    test('Clear guess.txt ends the game being played first, then plays a new one', async () => {
        await withGame(async (game) => {
            for (const line of ['', 'Guest', '30', '500', '100']) await game.answer(line);
            game.confirmDialogs = true;
            await game.click('Clear guess.txt');
            await game.waitForState(['waiting']);
            assert.deepEqual(game.dialogs, ['Clear guess.txt? Every game recorded in it is lost, and the game being played ends first.']);
            assert.equal(await logText(game), '');
            // The new game records from the start of the emptied log.
            for (const line of ['', 'Guest', '30', '500']) await game.answer(line);
            assert.equal(await logText(game), header);
        });
    });
});

describe('what the page loads', () => {
    test('its policy allows its own origin alone, and nothing breaks it', async () => {
        await withGame(async (game, site) => {
            const policy = await game.page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
            const directives = new Map(policy.split(';').map((d) => d.trim().split(/\s+/)).map(([name, ...values]) => [name, values]));
            assert.deepEqual(directives.get('default-src'), ["'self'"]);
            assert.deepEqual(directives.get('script-src'), ["'self'", "'wasm-unsafe-eval'"]);
            assert.deepEqual(directives.get('style-src'), ["'self'"]);
            for (const [name, values] of directives) {
                for (const value of values) assert.ok(["'self'", "'none'", "'wasm-unsafe-eval'"].includes(value), `${name} allows ${value}`);
            }
            await playLines(game, readCase('full_game').input);
            assert.deepEqual(await game.page.evaluate(() => window.policyBreaches), []);
            // Every file it asked for is the site's own.
            for (const asked of new Set(site.asked)) {
                const file = asked === '/' ? 'index.html' : asked.slice(1);
                assert.ok(fs.existsSync(path.join(siteDir, file)), `asked for ${asked}, which the site does not hold`);
            }
        });
    });

    test('its scripts build no code from text', () => {
        const scripts = [];
        const walk = (dir) => {
            for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
                const file = path.join(dir, entry.name);
                if (entry.isDirectory()) walk(file);
                else if (entry.name.endsWith('.js')) scripts.push(file);
            }
        };
        walk(siteDir);
        for (const file of scripts) {
            const text = fs.readFileSync(file, 'utf8');
            assert.doesNotMatch(text, /\beval\s*\(|new\s+Function\s*\(/, path.relative(siteDir, file));
        }
    });

    test('a game that cannot be loaded is said once, and the buttons still work', async () => {
        const site = await serve({ missing: ['guessinggame.wasm'] });
        const context = await chrome.browser.createBrowserContext();
        try {
            const game = await GamePage.open(context, site);
            const told = 'The game could not be loaded: the server answered 404 Not Found. Reloading the page tries again.';
            assert.equal(await game.status(), told);
            assert.equal(await game.state(), 'over');
            await game.click('New game');
            await game.waitForState(['over']);
            await game.page.waitForFunction(() => !document.getElementById('new-game').disabled, { polling: 20 });
            assert.equal(await game.status(), told);
            // The browser's own word on the missing file is all that went wrong.
            assert.ok(game.problems.every((problem) => problem.includes('404')), game.problems.join('\n'));
        } finally {
            await context.close();
            await site.close();
        }
    });

    test('once visited, it plays again without the network', async () => {
        await withGame(async (game, site) => {
            await game.page.evaluate(() => navigator.serviceWorker.ready);
            await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { polling: 50 });
            await site.close();
            await game.reload();
            const c = readCase('full_game');
            const typed = await playLines(game, c.input);
            const stream = await game.stream();
            assert.equal(withoutEcho(stream, typed), c.stdout);
            assert.equal(await game.status(), 'The game is over: New game starts another.');
            assert.equal(await logText(game), c.log);
        });
    });
});
