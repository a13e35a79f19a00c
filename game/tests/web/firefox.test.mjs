// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The page in Firefox (Debian's firefox-esr), headless, driven by puppeteer-core over WebDriver
// BiDi: the end-to-end games typed at the terminal, a name in another script, a reload mid-game,
// three tabs at once and two games that write without the lock at once, guess.txt read back from
// the origin's storage. Chromium's own tests go further (downloads, storage quotas, the offline
// page), which need its DevTools protocol.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
    checkGames,
    GamePage,
    holdLock,
    launch,
    playAtOnce,
    playRuns,
    readCase,
    readLog,
    serve,
    toldWithoutLock,
} from './harness.mjs';

let firefox;

before(async () => {
    firefox = await launch({ browser: 'firefox' });
});

after(async () => {
    await firefox?.close();
});

async function withSite(play) {
    const site = await serve();
    const context = await firefox.browser.createBrowserContext();
    try {
        await play(site, context);
    } finally {
        await context.close();
        await site.close();
    }
}

describe('in Firefox', () => {
    for (const name of ['full_game', 'refusals', 'bad_input', 'two_runs']) {
        test(`the end-to-end case ${name}`, async () => {
            const c = readCase(name);
            await withSite(async (site, context) => {
                const game = await GamePage.open(context, site);
                await playRuns(game, c);
                assert.equal(await readLog(context, site), c.log.slice(c.before?.length ?? 0));
                assert.deepEqual(game.problems, []);
            });
        });
    }

    test('a name in another script, with a letter erased', async () => {
        await withSite(async (site, context) => {
            const game = await GamePage.open(context, site);
            await game.answer('');
            await game.answer(async () => {
                await game.type('Ελένηη');
                await game.press('Backspace');
            });
            for (const line of ['30', '500']) await game.answer(line);
            assert.ok((await game.screen()).includes('Ελένη,enter money to bet : RS.'));
            await game.control('c');
            await game.waitForState(['over']);
            assert.equal(await readLog(context, site), '\nNAME:Ελένη\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n');
            assert.deepEqual(game.problems, []);
        });
    });

    test('a reload mid-game keeps every record before it', async () => {
        await withSite(async (site, context) => {
            const game = await GamePage.open(context, site);
            for (const line of ['', 'Guest', '30', '500', '10', '5', 'y', '10']) await game.answer(line);
            await game.reload();
            assert.equal(await readLog(context, site),
                '\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:10\nLOST RS.10\nAMOUNT: RS.490\nBETAMOUNT2:10\n');
        });
    });

    // Each waits for the others' records, far more than the second that a game may wait for the
    // lock in all: a wait while the log grows is not counted, and each tab has the lock in turn.
    test('three tabs at once keep every record of each, and none gives up the lock', async () => {
        await withSite(async (site, context) => {
            const tabs = await playAtOnce(context, site, ['Ann', 'Bob', 'Cat'], 200);
            checkGames(await readLog(context, site), [1, 2, 3], { rounds: 200 });
            for (const tab of tabs) {
                assert.deepEqual(tab.problems, []);
                assert.ok(!(await tab.stream()).includes('guessinggame:'), 'nothing went wrong');
            }
        });
    });

    // Once a game has given up the lock, its records and another's written without it at the
    // same time are each whole, and none is lost: Firefox too lets one tab at a time write a file.
    test('two games writing without the lock at once keep every record of both', async () => {
        await withSite(async (site, context) => {
            const holder = await holdLock(context, site);
            const tabs = await playAtOnce(context, site, ['Ann', 'Bob'], 150);
            for (const tab of tabs) {
                const written = await tab.stream();
                assert.equal(written.split('guessinggame:').length, 2, 'one notice');
                assert.ok(written.includes(toldWithoutLock), 'the notice of the lock');
                assert.deepEqual(tab.problems, []);
            }
            await holder.stop();
            checkGames(await readLog(context, site), [1, 2], { rounds: 150 });
        });
    });
});
