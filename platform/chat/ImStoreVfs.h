#pragma once

// An SQLite file system over the default one that gathers the frames a
// transaction appends to its write-ahead log and writes them with one system
// call when the commit frame is complete (so still inside the commit). Every
// other file and call goes straight through. Registered on first use; returns
// its name for sqlite3_open_v2, or null when it could not be registered.
const char* imStoreVfsName();
