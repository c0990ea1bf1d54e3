// The browser build keeps the data folder in the page's IndexedDB: the file
// system the game sees is in memory, so /data is loaded from IndexedDB before
// main() runs and written back after each durable write (BrowserStorage.js).
// The data folder is then /data/vorn, through the usual XDG rule.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('vorn-data');
  FS.syncfs(true, function (error) {
    // Without IndexedDB (a private window, storage blocked) the game still
    // plays; its progress lasts until the page closes.
    if (error) err('progress store: the browser storage cannot be read (' + error + '); progress is kept only until the page closes');
    removeRunDependency('vorn-data');
  });
  // The page going away (a reload, a closed tab) copies what is not yet in
  // IndexedDB; the game has already stored its progress when the page was hidden.
  addEventListener('pagehide', function () {
    FS.syncfs(false, function () {});
  });
});
