// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The game in the browser, measured: it prints figures and asserts nothing.
// - the size of the game's own files (guessinggame.wasm and .js) gzipped, the terminal's
//   (xterm.js, its style and its fit addon) apart, and the whole site's;
// - the time from navigation to the game's first prompt on localhost, beside that of a page
//   that loads only the terminal, each the median of ROUNDS loads made in turn in one run;
// - what a round costs in the page, in a 3,000-round game typed ahead
//   (game/testing/long_game/answers.txt), with guess.txt empty, with a log of 100,000 games
//   before it, and with no storage at all, whence what a record costs;
// each in headless Chromium, in a browser context of its own.
// Run after the web build: cmake --build --preset web --target guessinggame_web_bench, or
//   node bench/web_bench.mjs [ROUNDS]

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

import { GamePage, launch, layDownLog, serve, siteDir, sourceDir } from '../game/tests/web/harness.mjs';

const loads = Number(process.argv[2] ?? 9);
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const gzipped = (files) => files.reduce((sum, file) => sum + zlib.gzipSync(fs.readFileSync(path.join(siteDir, file)), { level: 9 }).length, 0);
const raw = (files) => files.reduce((sum, file) => sum + fs.statSync(path.join(siteDir, file)).size, 0);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function siteFiles(dir = siteDir) {
    return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
        const file = path.join(dir, entry.name);
        return entry.isDirectory() ? siteFiles(file) : [path.relative(siteDir, file)];
    });
}

function sizes() {
    const game = ['guessinggame.wasm', 'guessinggame.js'];
    const terminal = ['xterm/xterm.js', 'xterm/xterm.css', 'xterm/addon-fit.js'];
    const all = siteFiles();
    console.log('Sizes, gzip -9');
    console.log(`  the game (guessinggame.wasm + .js)  ${kib(gzipped(game))}  (${kib(raw(game))} as served: wasm ${kib(gzipped(['guessinggame.wasm']))}, js ${kib(gzipped(['guessinggame.js']))})`);
    console.log(`  the terminal (xterm.js, css, fit)   ${kib(gzipped(terminal))}  (${kib(raw(terminal))} as served)`);
    console.log(`  the whole site (${all.length} files)          ${kib(gzipped(all))}  (${kib(raw(all))} as served)`);
}

// A page of the terminal alone, beside the site: xterm.js and its style, a terminal opened and
// one line written, and the time that line is shown.
const terminalOnly = `<!DOCTYPE html><meta charset="utf-8"><title>terminal</title>
<link rel="stylesheet" href="xterm/xterm.css"><script src="xterm/xterm.js"></script>
<div id="t"></div><script>
const term = new Terminal(); term.open(document.getElementById('t'));
term.write('PRESS "ENTER\\r\\n', () => { window.shownAt = performance.now(); });
</script>`;

async function firstPrompt(chrome) {
    const site = await serve();
    const bare = http.createServer((request, response) => {
        if (request.url === '/') {
            response.writeHead(200, { 'content-type': 'text/html' });
            response.end(terminalOnly);
            return;
        }
        const file = path.join(siteDir, request.url.slice(1));
        if (!fs.existsSync(file)) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, { 'content-type': file.endsWith('.css') ? 'text/css' : 'text/javascript' });
        response.end(fs.readFileSync(file));
    });
    await new Promise((resolve) => bare.listen(0, '127.0.0.1', resolve));
    const bareUrl = `http://127.0.0.1:${bare.address().port}/`;
    const game = [];
    const terminal = [];
    for (let i = 0; i < loads; i += 1) {
        for (const [url, times, shown] of [
            [site.url, game, () => new Promise((resolve) => {
                const look = () => (document.getElementById('terminal').dataset.state === 'waiting' ? resolve(performance.now()) : setTimeout(look, 1));
                look();
            })],
            [bareUrl, terminal, () => new Promise((resolve) => {
                const look = () => (window.shownAt ? resolve(window.shownAt) : setTimeout(look, 1));
                look();
            })],
        ]) {
            const context = await chrome.browser.createBrowserContext();
            const page = await context.newPage();
            await page.setCacheEnabled(false);
            await page.goto(url);
            times.push(await page.evaluate(shown));
            await context.close();
        }
    }
    bare.close();
    await site.close();
    console.log(`Navigation to the first prompt on localhost, the median of ${loads} loads each, in turn`);
    console.log(`  the game's page        ${median(game).toFixed(0)} ms  (${Math.min(...game).toFixed(0)} to ${Math.max(...game).toFixed(0)})`);
    console.log(`  the terminal alone     ${median(terminal).toFixed(0)} ms  (${Math.min(...terminal).toFixed(0)} to ${Math.max(...terminal).toFixed(0)})`);
}

// 100,000 games of the long game's kind: a header, ten rounds and a closing line each.
function bigLog(games) {
    let game = '\nNAME:Guest\nAGE:30\nAMOUNT: RS.100000\n';
    for (let r = 1; r <= 10; r += 1) game += `BETAMOUNT${r}:1\nLOST RS.1\nAMOUNT: RS.${100000 - r}\n`;
    game += 'CURRENT AMOUNT IN HAND: RS.99990\n';
    return game.repeat(games);
}

// Lays down games games of bigLog's in IndexedDB as the game would have left them there: an entry
// each record, in the store of the page's storage worker (storage-worker.js). A transaction
// for each 5,000 games, where the worker makes one a record.
async function layDownEntries(context, site, games) {
    for (let done = 0; done < games; done += 5000) await layDownBatch(context, site, Math.min(5000, games - done), done === 0);
}

function layDownBatch(context, site, games, first) {
    return GamePage.inOrigin(context, site, ([count, opens]) => new Promise((resolve, reject) => {
        const request = indexedDB.open('guessinggame', 1);
        request.onupgradeneeded = () => request.result.createObjectStore('files', { autoIncrement: true }).createIndex('name', 'name');
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
            const db = request.result;
            const transaction = db.transaction('files', 'readwrite');
            const store = transaction.objectStore('files');
            const bytes = (text) => new TextEncoder().encode(text);
            if (opens) store.add({ name: 'guess.txt', bytes: new Uint8Array(0) });
            for (let g = 0; g < count; g += 1) {
                store.add({ name: 'guess.txt', bytes: bytes('\nNAME:Guest\nAGE:30\nAMOUNT: RS.100000\n') });
                for (let r = 1; r <= 10; r += 1) {
                    store.add({ name: 'guess.txt', bytes: bytes(`BETAMOUNT${r}:1\n`) });
                    store.add({ name: 'guess.txt', bytes: bytes(`LOST RS.1\nAMOUNT: RS.${100000 - r}\n`) });
                }
                store.add({ name: 'guess.txt', bytes: bytes('CURRENT AMOUNT IN HAND: RS.99990\n') });
            }
            transaction.oncomplete = () => {
                db.close();
                resolve();
            };
            transaction.onerror = () => reject(transaction.error);
        };
    }), [games, first]);
}

async function longGame(chrome, { log, entries, prelude } = {}) {
    const answers = fs.readFileSync(path.join(sourceDir, 'game/testing/long_game/answers.txt'), 'utf8');
    const rounds = (answers.split('\n').length - 5) / 3;
    const site = await serve({ change: (name, text) => (prelude && name === 'storage-worker.js' ? prelude + text : undefined) });
    const context = await chrome.browser.createBrowserContext();
    try {
        if (log) await layDownLog(context, site, log);
        if (entries) await layDownEntries(context, site, entries);
        const game = await GamePage.open(context, site);
        const started = await game.page.evaluate(() => performance.now());
        await game.paste(answers);
        await game.waitForState(['over'], 600000);
        const ended = await game.page.evaluate(() => performance.now());
        return { rounds, ms: ended - started };
    } finally {
        await context.close();
        await site.close();
    }
}

async function rounds(chrome) {
    const noStorage = "delete StorageManager.prototype.getDirectory;\nObject.defineProperty(self, 'indexedDB', { value: undefined });\n";
    const idb = 'delete FileSystemFileHandle.prototype.createSyncAccessHandle;\n';
    const log = bigLog(100000);
    const runs = [
        ['guess.txt empty', {}],
        [`guess.txt of 100,000 games (${kib(log.length)})`, { log }],
        ['no storage: no record written', { prelude: noStorage }],
        ['IndexedDB, empty', { prelude: idb }],
        ['IndexedDB, after 100,000 games (2.2 million entries)', { prelude: idb, entries: 100000 }],
    ];
    console.log('A 3,000-round game typed ahead (answers.txt pasted), from the paste to the farewell');
    const results = new Map();
    for (const [what, options] of runs) {
        const { rounds: n, ms } = await longGame(chrome, options);
        results.set(what, { n, ms });
        console.log(`  ${what.padEnd(54)} ${(ms / n).toFixed(3)} ms a round  (${(ms / 1000).toFixed(2)} s)`);
    }
    const none = results.get('no storage: no record written');
    for (const [what, { n, ms }] of results) {
        if (what.startsWith('no storage')) continue;
        // Two records a round: the bet line and its outcome.
        console.log(`  a record, ${what.padEnd(44)} ${((ms - none.ms) / (2 * n)).toFixed(3)} ms`);
    }
}

const chrome = await launch();
try {
    sizes();
    await firstPrompt(chrome);
    await rounds(chrome);
} finally {
    await chrome.close();
}
