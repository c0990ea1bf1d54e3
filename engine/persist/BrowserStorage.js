// fsync in the browser build: the game syncs a file when a write must be
// durable (the store's commits, atomic file replacement). Here that copies
// the data folder to IndexedDB. IndexedDB is asynchronous, so the copy starts
// at once and ends a few milliseconds later; the syncs of one frame share one
// copy, and a sync asked for during a copy runs right after it.
// Module.vornStorageSynced counts the copies made; Module.vornStorageBusy is
// true while one is running or asked for.
mergeInto(LibraryManager.library, {
  $vornBrowserStorage: {
    running: false,
    again: false,
    synced: 0,
    request: function () {
      if (vornBrowserStorage.running) {
        vornBrowserStorage.again = true;
        return;
      }
      vornBrowserStorage.running = true;
      Module['vornStorageBusy'] = true;
      queueMicrotask(function () {
        FS.syncfs(false, function (error) {
          if (error) err('error: progress store: the browser storage cannot be written (' + error + ')');
          vornBrowserStorage.running = false;
          vornBrowserStorage.synced++;
          Module['vornStorageSynced'] = vornBrowserStorage.synced;
          if (vornBrowserStorage.again) {
            vornBrowserStorage.again = false;
            vornBrowserStorage.request();
          } else {
            Module['vornStorageBusy'] = false;
          }
        });
      });
    },
  },
  fd_sync__deps: ['$vornBrowserStorage'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.node.mount.type.syncfs) vornBrowserStorage.request();
      return 0;
    } catch (e) {
      if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
});
