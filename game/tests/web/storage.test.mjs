// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// guess.txt in the browser: each record stored whole before the game goes on, so that a reload
// keeps every record before it and tears none; two tabs playing at once, every record of both
// kept whole; another tab that holds the log's lock too long, a browser that refuses the page
// its storage or has none, and storage that fills up, each told once while the game plays on;
// and the same in IndexedDB, where the browser has no private file system for the page.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { GamePage, launch, playLines, readCase, readLog, serve, withoutEcho } from './harness.mjs';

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

// A log's records, each whole: a game's header (an empty line and three), a bet line, an
// outcome (two lines) and a closing line. Fails at a line that starts no record, and at a record
// or a line cut short.
function records(log) {
    assert.ok(log === '' || log.endsWith('\n'), `the log ends within a line: ${JSON.stringify(log.slice(-40))}`);
    const lines = log.split('\n').slice(0, -1);
    const out = [];
    for (let i = 0; i < lines.length;) {
        const line = lines[i];
        let record;
        if (line === '') {
            record = { kind: 'header', name: lines[i + 1]?.slice(5), lines: 4 };
            assert.match(lines[i + 1] ?? '', /^NAME:/);
            assert.match(lines[i + 2] ?? '', /^AGE:\d+$/);
            assert.match(lines[i + 3] ?? '', /^AMOUNT: RS\.[\d.e+-]+$/);
        } else if (/^BETAMOUNT\d+:/.test(line)) {
            const [, number, stake] = /^BETAMOUNT(\d+):(.*)$/.exec(line);
            record = { kind: 'bet', number: Number(number), stake: Number(stake), lines: 1 };
        } else if (/^(WON|LOST) RS\./.test(line)) {
            assert.match(lines[i + 1] ?? '', /^AMOUNT: RS\.[\d.e+-]+$/, `the outcome at line ${i + 1} is cut short`);
            record = { kind: 'outcome', won: line.startsWith('WON'), amount: Number(line.slice(line.indexOf('.') + 1)),
                       balance: Number(lines[i + 1].slice(11)), lines: 2 };
        } else if (/^CURRENT AMOUNT IN HAND: RS\./.test(line)) {
            record = { kind: 'closing', balance: Number(line.slice(27)), lines: 1 };
        } else {
            assert.fail(`line ${i + 1} starts no record: ${JSON.stringify(line)}`);
        }
        out.push(record);
        i += record.lines;
    }
    return out;
}

// A script for a long game: name, age and a deposit of 1000, then each round's stake, number and
// answer, the last one n.
function longGame(name, stake, rounds) {
    let text = `\n${name}\n30\n1000\n`;
    for (let k = 1; k <= rounds; k += 1) text += `${stake}\n${(k % 20) + 1}\n${k < rounds ? 'y' : 'n'}\n`;
    return text;
}

// Checks that the records of games with stakes of their own (one game a stake) are each a
// game's in order, every bet with its outcome and every balance what the one before it and the
// outcome make, and that `rounds` of each were kept (all of them when finished).
function checkGames(log, stakes, { finished = true } = {}) {
    const recs = records(log);
    const games = new Map(stakes.map((stake) => [stake, { bets: 0, balance: 1000, open: false, closed: false }]));
    const headers = recs.filter((r) => r.kind === 'header');
    if (finished) assert.equal(headers.length, stakes.length, 'one header for each game');
    else assert.ok(headers.length <= stakes.length, 'one header at most for each game');
    for (const r of recs) {
        if (r.kind === 'bet') {
            const g = games.get(r.stake);
            assert.ok(g, `a bet of ${r.stake}, a stake no game took`);
            assert.equal(g.open, false, `a bet of game ${r.stake} before its last one's outcome`);
            g.bets += 1;
            assert.equal(r.number, g.bets, `game ${r.stake}'s bets are numbered in order`);
            g.open = true;
        } else if (r.kind === 'outcome') {
            const stake = r.won ? r.amount / 10 : r.amount;
            const g = games.get(stake);
            assert.ok(g?.open, `an outcome of ${r.amount} with no bet of its game before it`);
            g.balance += r.won ? r.amount : -r.amount;
            assert.equal(r.balance, g.balance, `game ${stake}'s balance after its bet ${g.bets}`);
            g.open = false;
        } else if (r.kind === 'closing') {
            const g = [...games.values()].find((game) => !game.closed && game.balance === r.balance);
            assert.ok(g, `a closing line of ${r.balance} that no game's balance is`);
            g.closed = true;
        }
    }
    if (finished) for (const [stake, g] of games) assert.ok(g.closed && !g.open, `game ${stake} is closed`);
    return games;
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
        test('two tabs playing at once keep every record of both, whole', async () => {
            await withSite(prelude, async (site, context) => {
                const tabs = [await GamePage.open(context, site), await GamePage.open(context, site)];
                const rounds = 150;
                await Promise.all(tabs.map((tab, i) => tab.paste(longGame(['Ann', 'Bob'][i], i + 1, rounds))));
                await Promise.all(tabs.map((tab) => tab.waitForState(['over'], 120000)));
                const log = (await tabs[0].download(chrome.downloads)).toString('utf8');
                const games = checkGames(log, [1, 2]);
                for (const [stake, g] of games) assert.equal(g.bets, rounds, `game ${stake} kept all its rounds`);
                for (const tab of tabs) {
                    assert.deepEqual(tab.problems, []);
                    assert.ok(!(await tab.stream()).includes('guessinggame:'), 'nothing went wrong');
                }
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
    test('another tab holding the log\'s lock too long', async () => {
        await withSite(null, async (site, context) => {
            const holder = await context.newPage();
            await holder.goto(site.blank);
            await holder.evaluate(() => new Promise((held) => {
                navigator.locks.request('guessinggame guess.txt', () => {
                    held();
                    return new Promise((release) => {
                        window.releaseLock = release;
                    });
                });
            }));
            const c = readCase('full_game');
            const game = await GamePage.open(context, site);
            const typed = await playLines(game, c.input);
            const told = 'guessinggame: guess.txt: another program holds its lock; the rest of this game is written without it\n';
            const written = withoutEcho(await game.stream(), typed);
            assert.equal(written.split(told).length, 2, `told once: ${written}`);
            assert.equal(written.replace(told, ''), c.stdout);
            await holder.evaluate(() => window.releaseLock());
            assert.equal((await game.download(chrome.downloads)).toString('utf8'), c.log);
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
