// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// guess.txt in the browser: each record stored whole before the game goes on, so that a reload
// keeps every record before it and tears none; three tabs playing at once, every record of each
// kept whole, waiting for each other's records without giving up the lock; two games that write
// without the lock at once, every record of both kept whole; another tab that holds the log's
// lock too long (for good, letting it go just in time for each record, or as the game is
// interrupted), a browser that refuses the page its storage or has none, and storage that fills
// up, each told once while the game plays on; and the same in IndexedDB, where the browser has
// no private file system for the page.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
    checkGames,
    GamePage,
    holdLock,
    launch,
    longGame,
    playAtOnce,
    playLines,
    readCase,
    readLog,
    serve,
    toldWithoutLock,
    withoutEcho,
} from './harness.mjs';

let chrome;

before(async () => {
    chrome = await launch();
});

after(async () => {
    await chrome?.close();
});

// Scripts put before the site's storage worker, in the place of a browser that has less.
const preludes = {
    // A browser with no private file system that a worker can write in place: IndexedDB only.
    indexedDbOnly: 'delete FileSystemFileHandle.prototype.createSyncAccessHandle;\n',
    // A browser that refuses the page its storage, as a private window or blocked site data does.
    refused: `navigator.storage.getDirectory = () => Promise.reject(new DOMException('refused', 'SecurityError'));
Object.defineProperty(self, 'indexedDB', { value: { open() { throw new DOMException('refused', 'SecurityError'); } } });
`,
    // A browser that keeps no files for pages at all.
    none: "delete StorageManager.prototype.getDirectory;\nObject.defineProperty(self, 'indexedDB', { value: undefined });\n",
};

function serveWith(prelude) {
    return serve({ change: (name, text) => (prelude && name === 'storage-worker.js' ? prelude + text : undefined) });
}

// Runs play(game, site, context) in a browser context of its own, its storage empty, on the
// site served with prelude before its storage worker.
async function withSite(prelude, play) {
    const site = await serveWith(prelude);
    const context = await chrome.browser.createBrowserContext();
    try {
        return await play(site, context);
    } finally {
        await context.close();
        await site.close();
    }
}

describe('a reload', () => {
    test('mid-game keeps every record before it', async () => {
        await withSite(null, async (site, context) => {
            const game = await GamePage.open(context, site);
            // Two rounds lost (the first two draws are 1 and 7), then a stake taken: the game waits
            // for its number when the page reloads.
            for (const line of ['', 'Guest', '30', '500', '10', '5', 'y', '10', '5', 'y', '10']) await game.answer(line);
            await game.reload();
            assert.equal(await game.state(), 'waiting');
            const log = (await game.download(chrome.downloads)).toString('utf8');
            assert.equal(log, '\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:10\nLOST RS.10\nAMOUNT: RS.490\n'
                + 'BETAMOUNT2:10\nLOST RS.10\nAMOUNT: RS.480\nBETAMOUNT3:10\n');
            assert.deepEqual(game.problems, []);
        });
    });

    test('a tab closed mid-game keeps every record before it, none torn', async () => {
        await withSite(null, async (site, context) => {
            const game = await GamePage.open(context, site);
            await game.paste(longGame('Guest', 1, 1000));
            // Closed in its fifth round or later.
            await game.page.waitForFunction(() => window.terminalWrites.join('').split('RULES OF THE GAME').length > 5, { polling: 5 });
            await game.close();
            const next = await GamePage.open(context, site);
            const log = (await next.download(chrome.downloads)).toString('utf8');
            const games = checkGames(log, [1], { finished: false });
            assert.ok(games.get(1).bets >= 4 && games.get(1).bets < 1000, `the tab closed mid-game, after ${games.get(1).bets} bets`);
            assert.deepEqual(next.problems, []);
        });
    });

    for (const ms of [20, 150, 600]) {
        test(`${ms} ms into a game typed ahead tears no record`, async () => {
            await withSite(null, async (site, context) => {
                const game = await GamePage.open(context, site);
                await game.paste(longGame('Guest', 1, 1000));
                await new Promise((resolve) => setTimeout(resolve, ms));
                await game.reload();
                const log = (await game.download(chrome.downloads)).toString('utf8');
                const games = checkGames(log, [1], { finished: false });
                assert.ok(games.get(1).bets < 1000, 'the reload came before the game was over');
                assert.deepEqual(game.problems, []);
            });
        });
    }
});

// Where the origin keeps guess.txt: its text in the private file system and in IndexedDB, null
// where it is not, read there directly.
function whereKept(context, site) {
    return GamePage.inOrigin(context, site, async () => {
        let files = null;
        try {
            const root = await navigator.storage.getDirectory();
            files = await (await (await root.getFileHandle('guess.txt')).getFile()).text();
        } catch {
            // not there
        }
        const database = await new Promise((resolve) => {
            const request = indexedDB.open('guessinggame');
            request.onsuccess = () => {
                const db = request.result;
                if (!db.objectStoreNames.contains('files')) {
                    resolve(null);
                    return;
                }
                const all = db.transaction('files').objectStore('files').getAll();
                all.onsuccess = () => {
                    const entries = all.result.filter((entry) => entry.name === 'guess.txt');
                    resolve(entries.length === 0 ? null : entries.map((entry) => new TextDecoder().decode(entry.bytes)).join(''));
                };
            };
            request.onerror = () => resolve(null);
        });
        return { files, database };
    });
}

for (const [store, prelude, kept] of [['the private file system', null, 'files'], ['IndexedDB', preludes.indexedDbOnly, 'database']]) {
    describe(`guess.txt in ${store}`, () => {
        // Each waits for the others' records, far more than the second that a game may wait for
        // the lock in all (IndexedDB's records are quicker, so its games play more rounds): a wait
        // for another game's record is not counted.
        test('three tabs playing at once keep every record of each, whole, and none gives up the lock', async () => {
            await withSite(prelude, async (site, context) => {
                const rounds = kept === 'database' ? 600 : 300;
                const tabs = await playAtOnce(context, site, ['Ann', 'Bob', 'Cat'], rounds);
                const log = (await tabs[0].download(chrome.downloads)).toString('utf8');
                checkGames(log, [1, 2, 3], { rounds });
                for (const tab of tabs) {
                    assert.deepEqual(tab.problems, []);
                    assert.ok(!(await tab.stream()).includes('guessinggame:'), 'nothing went wrong');
                }
            });
        });

        // Once a game has given up the lock, its records and another's written without it at the
        // same time are each whole, and none is lost.
        test('two games writing without the lock at once keep every record of both, whole', async () => {
            await withSite(prelude, async (site, context) => {
                const holder = await holdLock(context, site);
                const rounds = 150;
                const tabs = await playAtOnce(context, site, ['Ann', 'Bob'], rounds);
                for (const tab of tabs) {
                    assert.equal((await tab.stream()).split('guessinggame:').length, 2, 'one notice');
                    assert.ok((await tab.stream()).includes(toldWithoutLock), 'the notice of the lock');
                    assert.deepEqual(tab.problems, []);
                }
                await holder.stop();
                const log = (await tabs[0].download(chrome.downloads)).toString('utf8');
                checkGames(log, [1, 2], { rounds });
            });
        });

        test('the end-to-end game plays and is recorded', async () => {
            await withSite(prelude, async (site, context) => {
                const c = readCase('two_runs');
                const game = await GamePage.open(context, site);
                for (let run = 1; run <= 2; run += 1) {
                    const start = run === 1 ? 0 : await game.streamLength();
                    if (run > 1) {
                        await game.click('New game');
                        await game.waitForState(['waiting']);
                    }
                    const typed = await playLines(game, c.input);
                    assert.equal(withoutEcho(await game.stream(), typed, start), c.stdout);
                }
                const log = (await game.download(chrome.downloads)).toString('utf8');
                assert.equal(log, c.log.slice(c.before.length));
                const other = kept === 'files' ? 'database' : 'files';
                assert.deepEqual(await whereKept(context, site), { [kept]: log, [other]: null });
                assert.deepEqual(game.problems, []);
            });
        });
    });
}

describe('failures of the storage, each told once while the game plays on', () => {
    // Another tab keeps the lock for good, or for 900 ms at a time, letting it go for each
    // record just in time: in all, the game waits a second for it, then tells once and writes
    // the rest of the game without it, every record kept.
    for (const [what, turn] of [['for good', null], ['letting it go just in time for each record', 900]]) {
        test(`another tab holding the log's lock ${what}`, async () => {
            await withSite(null, async (site, context) => {
                const holder = await holdLock(context, site, turn);
                const c = readCase('full_game');
                const game = await GamePage.open(context, site);
                const typed = await playLines(game, c.input);
                const written = withoutEcho(await game.stream(), typed);
                assert.equal(written.split(toldWithoutLock).length, 2, `told once: ${written}`);
                assert.equal(written.replace(toldWithoutLock, ''), c.stdout);
                if (turn !== null) assert.ok((await holder.turns()) >= 2, 'the game met the holder\'s turns');
                await holder.stop();
                assert.equal((await game.download(chrome.downloads)).toString('utf8'), c.log);
                assert.deepEqual(game.problems, []);
            });
        });
    }

    // The closing line of a game interrupted while another tab holds the lock waits no longer
    // than the grace that an interruption leaves, then is written without the lock.
    test('Ctrl-C while another tab holds the log\'s lock', async () => {
        await withSite(null, async (site, context) => {
            const game = await GamePage.open(context, site);
            for (const line of ['', 'Guest', '30', '500']) await game.answer(line);
            const holder = await holdLock(context, site);
            await game.control('c');
            await game.waitForState(['over']);
            const written = await game.stream();
            assert.equal(written.split(toldWithoutLock).length, 2, `told once: ${written}`);
            assert.ok(written.endsWith(`Your balance money is RS. 500\n\n${'$'.repeat(70)}\n`), 'the farewell');
            await holder.stop();
            assert.equal((await game.download(chrome.downloads)).toString('utf8'),
                '\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n');
            assert.deepEqual(game.problems, []);
        });
    });

    for (const [what, prelude, reason] of [
        ['a browser that refuses the page its storage', preludes.refused, 'the browser refused this page its storage'],
        ['a browser that keeps no files for pages', preludes.none, 'this browser keeps no files for web pages'],
    ]) {
        test(what, async () => {
            await withSite(prelude, async (site, context) => {
                const c = readCase('log_unwritable');
                assert.ok(c.logBlocked);
                const game = await GamePage.open(context, site);
                const typed = await playLines(game, c.input);
                // Told before the banner, which waits in the console's buffer until the first question.
                assert.equal(withoutEcho(await game.stream(), typed), `guessinggame: guess.txt: ${reason}; this game is not recorded\n${c.stdout}`);
                assert.equal(await game.download(chrome.downloads), null);
                assert.equal(await game.status(), `guess.txt could not be read: ${reason}.`);
                assert.deepEqual(game.problems, []);
            });
        });
    }

    test('storage that fills up', async () => {
        await withSite(null, async (site, context) => {
            const game = await GamePage.open(context, site);
            await game.page.evaluate(() => navigator.serviceWorker.ready);
            for (const line of ['', 'Guest', '30', '500']) await game.answer(line);
            // The header is stored; from now on the origin may store 20 bytes more: the first bet
            // line, and not the outcome after it.
            const session = await game.page.createCDPSession();
            const { usage } = await session.send('Storage.getUsageAndQuota', { origin: site.origin });
            await session.send('Storage.overrideQuotaForOrigin', { origin: site.origin, quotaSize: usage + 20 });
            for (const line of ['1', '5', 'y', '1', '5', 'n']) await game.answer(line);
            assert.equal(await game.state(), 'over');
            const written = await game.stream();
            const told = "guessinggame: guess.txt: the browser's storage for this page is full; the rest of this game is not recorded\n";
            assert.equal(written.split(told).length, 2, 'told once');
            assert.ok(written.endsWith(`Your balance money is RS. 498\n\n${'$'.repeat(70)}\n`), 'the game played on to its end');
            await session.send('Storage.overrideQuotaForOrigin', { origin: site.origin });
            const log = (await game.download(chrome.downloads)).toString('utf8');
            assert.equal(log, '\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\nBETAMOUNT1:1\n');
            assert.deepEqual(game.problems, []);
        });
    });
});

describe('a site served over plain HTTP from another machine', () => {
    test('plays, with guess.txt in IndexedDB, no locks and no offline copy', async () => {
        // A name that is not localhost makes the page an insecure context, as a site served
        // over HTTP from another machine is; the browser maps the name to the test's server.
        const host = 'guessinggame.test';
        const plain = await launch({ args: [`--host-resolver-rules=MAP ${host} 127.0.0.1`] });
        const served = await serve();
        const site = served.as(host);
        try {
            const context = await plain.browser.createBrowserContext();
            const c = readCase('full_game');
            const game = await GamePage.open(context, site);
            assert.deepEqual(await game.page.evaluate(() => [window.isSecureContext, 'serviceWorker' in navigator, 'locks' in navigator]),
                [false, false, false]);
            const typed = await playLines(game, c.input);
            assert.equal(withoutEcho(await game.stream(), typed), c.stdout);
            assert.equal(await readLog(context, site), c.log);
            assert.deepEqual(game.problems, []);
            await context.close();
        } finally {
            await plain.close();
            await served.close();
        }
    });
});
