// The browser build keeps the data folder in the page's IndexedDB: the file
// system the game sees is in memory, so /data is loaded from IndexedDB before
// main() runs and written back after each durable write (BrowserStorage.js).
// The data folder is then /data/vorn, through the usual XDG rule.
//
// IndexedDB is asynchronous, and a page that goes away (a reload, a closed
// tab) gets no more turns of its event loop to finish a copy. So on pagehide
// the game first stores its progress, then the whole data folder (a few
// kilobytes) goes into localStorage, which writes at once; the next start
// lays that copy over what IndexedDB held and copies the result back.
var vornSnapshotKey = 'vorn-data-folder';

function vornDataFiles(path, out) {
  var names = FS.readdir(path);
  for (var i = 0; i < names.length; ++i) {
    if (names[i] === '.' || names[i] === '..') continue;
    var child = path + '/' + names[i];
    if (FS.isDir(FS.stat(child).mode)) vornDataFiles(child, out);
    else out[child] = FS.readFile(child);
  }
  return out;
}

function vornSaveSnapshot() {
  try {
    var files = vornDataFiles('/data', {});
    var encoded = {};
    for (var path in files) {
      var bytes = files[path];
      var text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      encoded[path] = btoa(text);
    }
    localStorage.setItem(vornSnapshotKey, JSON.stringify(encoded));
  } catch (e) {
    err('warning: progress store: the page could not keep a copy as it closed (' + e + ')');
  }
}

// True when a copy from the last page was laid over the data folder.
function vornRestoreSnapshot() {
  var text = null;
  try {
    text = localStorage.getItem(vornSnapshotKey);
  } catch (e) {
    return false;
  }
  if (!text) return false;
  try {
    var encoded = JSON.parse(text);
    for (var path in encoded) {
      var raw = atob(encoded[path]);
      var bytes = new Uint8Array(raw.length);
      for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
    }
  } catch (e) {
    err('warning: progress store: the copy kept as the page closed is unreadable (' + e + '); IndexedDB is used');
  }
  localStorage.removeItem(vornSnapshotKey);
  return true;
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('vorn-data');
  FS.syncfs(true, function (error) {
    // Without IndexedDB (a private window, storage blocked) the game still
    // plays; its progress lasts until the page closes.
    if (error) err('warning: progress store: the browser storage cannot be read (' + error + '); progress is kept only until the page closes');
    if (vornRestoreSnapshot()) FS.syncfs(false, function () {});
    removeRunDependency('vorn-data');
  });
  addEventListener('pagehide', function () {
    if (Module['_vorn_page_hide']) Module['_vorn_page_hide']();
    vornSaveSnapshot();
    FS.syncfs(false, function () {});
  });
});
