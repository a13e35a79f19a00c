// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The page's files, in the origin's own storage: the Origin Private File System where the
// browser has it and lets a worker write a file in place (a sync access handle), IndexedDB
// otherwise. Asked by storage.js, one call a message: { id, op, name, bytes, lock, lockName },
// answered with { id, code, result }. A game's lock of a file (lock, a number, of the Web Lock
// named lockName) is held here, around each of its appends while the game can have it; the
// page's other calls but mark take that Web Lock themselves.
// - append writes the bytes at the file's end, whole and flushed to the disk before it answers,
//   or takes them out again and says why: a record is never torn, and costs the same however
//   long the file is. In IndexedDB each record is an entry of its own, added in one transaction.
//   Without the lock too, no other tab's append, read or clear comes between: the private file
//   system lets one access handle of a file be open at a time, in all the origin's tabs and
//   workers, and IndexedDB runs the transactions that write a store one at a time.
// - read answers the whole file; open creates it if need be; clear empties it.
// - mark answers a number that changes with every record a game appends, whichever tab's: while
//   a game's record holds the file's lock, a new one at each call (above any size), as that turn
//   takes its page several messages and is not over when the record is written; else the file's
//   size in bytes in the private file system, the key of its newest entry in IndexedDB (keys
//   only grow), each found without reading the file. A lock held by a storage worker is a game's:
//   only games take it here, and every storage worker holds the workers' lock (shared) as long as
//   it lives, which tells its client from any other.
// - tryLock takes a game's lock if no one holds it (had, 0), and else takes a place in its queue
//   (held, 1): when the lock comes there, it is the game's, and the page is told
//   ({ granted: lock }). none (2): the browser has no Web Locks for the page (an insecure
//   context). unlock lets the lock go, or gives up the place in its queue.
//   An append lets its game's lock go as soon as the record is written or taken out, before it
//   answers: another tab that waits has it at once, not once this tab's page has heard.
'use strict';

// The codes of storage.js.
const ok = 0;
const noneOffered = 1;
const refused = 2;
const full = 3;
const failed = 4;
const missing = 5;

function codeOf(error) {
    switch (error?.name) {
        case 'QuotaExceededError':
            return full;
        case 'SecurityError':
        case 'NotAllowedError':
            return refused;
        case 'NotFoundError':
            return missing;
        case 'NotSupportedError':
            return noneOffered;
        default:
            return failed;
    }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class PrivateFiles {
    constructor(root) {
        this.root = root;
    }

    // Runs use with an access handle of name's, closed after it. Another tab's handle of the file
    // that is still open, as it closes, is waited for a moment.
    async withHandle(name, create, use) {
        const file = await this.root.getFileHandle(name, { create });
        let handle;
        for (let tries = 0; ; tries += 1) {
            try {
                handle = await file.createSyncAccessHandle();
                break;
            } catch (error) {
                if (error?.name !== 'NoModificationAllowedError' || tries >= 100) throw error;
                await sleep(10);
            }
        }
        try {
            return use(handle);
        } finally {
            handle.close();
        }
    }

    async open(name) {
        await this.root.getFileHandle(name, { create: true });
    }

    append(name, bytes) {
        return this.withHandle(name, true, (handle) => {
            const end = handle.getSize();
            try {
                const written = handle.write(bytes, { at: end });
                if (written !== bytes.length) throw new DOMException('The record was cut short', 'QuotaExceededError');
                handle.flush();
            } catch (error) {
                handle.truncate(end);
                handle.flush();
                throw error;
            }
        });
    }

    read(name) {
        return this.withHandle(name, false, (handle) => {
            const bytes = new Uint8Array(handle.getSize());
            let at = 0;
            while (at < bytes.length) {
                const n = handle.read(bytes.subarray(at), { at });
                if (n <= 0) break;
                at += n;
            }
            return bytes.slice(0, at);
        });
    }

    clear(name) {
        return this.withHandle(name, true, (handle) => {
            handle.truncate(0);
            handle.flush();
        });
    }

    // The size as it stands, which another tab's open access handle does not keep from it.
    async size(name) {
        return (await (await this.root.getFileHandle(name)).getFile()).size;
    }
}

// IndexedDB: one store whose entries are { name, bytes }, in the order they were added; a file
// is the entries of its name, the first of them empty, made when the file is.
class Database {
    static open() {
        return new Promise((resolve, reject) => {
            const request = indexedDB.open('guessinggame', 1);
            request.onupgradeneeded = () => {
                request.result.createObjectStore('files', { autoIncrement: true }).createIndex('name', 'name');
            };
            request.onsuccess = () => resolve(new Database(request.result));
            request.onerror = () => reject(request.error);
            request.onblocked = () => reject(new DOMException('The database is held by an older page', 'InvalidStateError'));
        });
    }

    constructor(db) {
        this.db = db;
    }

    // Runs work on the store in one transaction: resolves to what work gives once it is stored.
    transaction(mode, work) {
        return new Promise((resolve, reject) => {
            const transaction = this.db.transaction('files', mode, { durability: 'strict' });
            const store = transaction.objectStore('files');
            let result;
            transaction.oncomplete = () => resolve(result);
            transaction.onerror = () => reject(transaction.error);
            transaction.onabort = () => reject(transaction.error ?? new DOMException('Aborted', 'AbortError'));
            work(store, (value) => {
                result = value;
            });
        });
    }

    open(name) {
        return this.transaction('readwrite', (store) => {
            store.index('name').count(name).onsuccess = (event) => {
                if (event.target.result === 0) store.add({ name, bytes: new Uint8Array(0) });
            };
        });
    }

    append(name, bytes) {
        return this.transaction('readwrite', (store) => store.add({ name, bytes }));
    }

    async read(name) {
        const entries = await this.transaction('readonly', (store, give) => {
            store.index('name').getAll(name).onsuccess = (event) => give(event.target.result);
        });
        if (entries.length === 0) throw new DOMException('No such file', 'NotFoundError');
        const bytes = new Uint8Array(entries.reduce((sum, entry) => sum + entry.bytes.length, 0));
        let at = 0;
        for (const entry of entries) {
            bytes.set(entry.bytes, at);
            at += entry.bytes.length;
        }
        return bytes;
    }

    size(name) {
        return this.transaction('readonly', (store, give) => {
            store.index('name').openKeyCursor(name, 'prev').onsuccess = (event) => give(event.target.result?.primaryKey ?? 0);
        });
    }

    clear(name) {
        return this.transaction('readwrite', (store) => {
            store.index('name').openKeyCursor(name).onsuccess = (event) => {
                const cursor = event.target.result;
                if (cursor) {
                    store.delete(cursor.primaryKey);
                    cursor.continue();
                } else {
                    store.add({ name, bytes: new Uint8Array(0) });
                }
            };
        });
    }
}

// The storage, chosen at the first call: the private file system where a worker can write in
// place, else IndexedDB; why neither, when neither can be had.
let chosen = null;

async function choose() {
    let refusal = new DOMException('No storage', 'NotSupportedError');
    if (self.navigator?.storage?.getDirectory && self.FileSystemFileHandle?.prototype?.createSyncAccessHandle) {
        try {
            return new PrivateFiles(await navigator.storage.getDirectory());
        } catch (error) {
            refusal = error;
        }
    }
    if (self.indexedDB) {
        try {
            return await Database.open();
        } catch (error) {
            refusal = error;
        }
    }
    throw refusal;
}

// The games' locks, by their numbers: { release, place }: how to let the lock go while the
// game has it, or while it waits for the game's next try, having come to its place in the
// queue; and while the game waits for it, how to give up that place.
const locks = new Map();

// The lock that every storage worker holds, shared, as long as it lives; had before its game's
// first try of a file's lock.
const workersLock = 'guessinggame storage worker';
const marked = self.navigator?.locks
    ? new Promise((had) => {
        navigator.locks.request(workersLock, { mode: 'shared' }, () => {
            had();
            return new Promise(() => {});
        }).catch(() => had());
    })
    : Promise.resolve();

const lockHad = 0;
const lockHeld = 1;
const lockNone = 2;

function lockOf(lock) {
    if (!locks.has(lock)) locks.set(lock, { release: null, place: null });
    return locks.get(lock);
}

function unlock(lock) {
    const held = locks.get(lock);
    if (!held) return;
    held.place?.abort();
    held.place = null;
    held.release?.();
    held.release = null;
}

// Waits in the queue of lock's Web Lock, named lockName: the lock, when it comes there, is the
// game's.
function queueFor(lock, lockName) {
    const held = lockOf(lock);
    const place = new AbortController();
    held.place = place;
    navigator.locks
        .request(lockName, { signal: place.signal }, () => new Promise((release) => {
            // A wait given up as the lock came lets it go on to the next.
            if (held.place !== place) {
                release();
                return;
            }
            held.place = null;
            held.release = release;
            self.postMessage({ granted: lock });
        }))
        .catch(() => {
            if (held.place === place) held.place = null;
        });
}

async function tryLock(lock, lockName) {
    if (!self.navigator?.locks) return lockNone;
    await marked;
    const held = lockOf(lock);
    if (held.release) return lockHad;
    if (held.place) return lockHeld;
    const release = await new Promise((resolve, reject) => {
        navigator.locks
            .request(lockName, { ifAvailable: true }, (had) => {
                if (!had) {
                    resolve(null);
                    return undefined;
                }
                return new Promise((letGo) => resolve(letGo));
            })
            .catch(reject);
    });
    if (release === null) {
        queueFor(lock, lockName);
        return lockHeld;
    }
    held.release = release;
    return lockHad;
}

// Whether a game's record holds the Web Lock named lockName: a storage worker's client holds it.
async function heldForARecord(lockName) {
    if (!self.navigator?.locks) return false;
    const { held } = await navigator.locks.query();
    const holder = held.find((info) => info.name === lockName)?.clientId;
    return holder !== undefined && held.some((info) => info.name === workersLock && info.clientId === holder);
}

// Marks of turns of games' records, apart from any size a file may have.
const turnMarks = 2 ** 52;
let turnsSeen = 0;

async function mark(name, lockName) {
    if (await heldForARecord(lockName)) {
        turnsSeen += 1;
        return turnMarks + turnsSeen;
    }
    chosen ??= choose();
    return (await chosen).size(name);
}

const lockCalls = {
    tryLock: ({ lock, lockName }) => tryLock(lock, lockName),
    unlock: ({ lock }) => unlock(lock),
    mark: ({ name, lockName }) => mark(name, lockName),
};

async function fileCall({ op, name, bytes, lock }) {
    chosen ??= choose();
    try {
        return await (await chosen)[op](name, bytes);
    } finally {
        if (op === 'append') unlock(lock);
    }
}

// One call at a time, in the order they came.
let queue = Promise.resolve();

self.onmessage = ({ data }) => {
    const { id, op } = data;
    queue = queue.then(async () => {
        try {
            const result = await (lockCalls[op] ?? fileCall)(data);
            self.postMessage({ id, code: ok, result });
        } catch (error) {
            self.postMessage({ id, code: codeOf(error) });
        }
    });
};
