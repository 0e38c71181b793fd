// The page's side of the program (runs before it starts):
//  - the query string becomes the program's options: ?levels=3&autoplay is --levels 3 --autoplay;
//  - the data directory /data is an IDBFS mount, read back before the program starts and written back
//    after every change to a file in it (coalesced per task), so progress survives a reload.
(function () {
  if (typeof window === 'undefined') return;
  var DataDir = '/data';
  // Options that name files or folders stay the page's own choice; the headless modes (a recording, a
  // replay, --headless itself) would run to their end inside one call and freeze the page.
  var Refused = { 'data-dir': 1, 'remote-config': 1, 'report': 1, 'screenshot': 1, 'headless': 1, 'record': 1,
                  'replay': 1 };

  var args = [];
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    if (Refused[key]) {
      console.warn('shellstack: the page ignores the option ' + key);
      return;
    }
    if (key === 'autoplay' && value === 'careless') args.push('--autoplay=careless');
    else if (value === '') args.push('--' + key);
    else args.push('--' + key, value);
  });
  args.push('--data-dir', DataDir);
  Module.arguments = args;

  var syncing = false, again = false, scheduled = false;
  function save() {
    scheduled = false;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('shellstack: saving the data directory failed: ' + err);
      Module.dataSaves = (Module.dataSaves || 0) + 1;
      if (again) { again = false; save(); }
    });
  }
  function changed(path) {
    if (typeof path !== 'string' || path.indexOf(DataDir + '/') !== 0 || scheduled) return;
    scheduled = true;
    setTimeout(save, 0);
  }
  // Every way the program changes a file: writes (SQLite writes in place), renames (the atomic save),
  // removals (SQLite's journal, stale temporaries) and truncation.
  function watch() {
    var write = FS.write, rename = FS.rename, unlink = FS.unlink, truncate = FS.truncate, ftruncate = FS.ftruncate;
    FS.write = function (stream) { var n = write.apply(FS, arguments); changed(stream.path); return n; };
    FS.rename = function (from, to) { rename.apply(FS, arguments); changed(from); changed(to); };
    FS.unlink = function (path) { unlink.apply(FS, arguments); changed(path); };
    FS.truncate = function (path) { truncate.apply(FS, arguments); changed(path); };
    FS.ftruncate = function (fd) {
      ftruncate.apply(FS, arguments);
      var stream = FS.getStream(fd);
      if (stream) changed(stream.path);
    };
  }

  // For the tests: true while a change is not yet in IndexedDB.
  Object.defineProperty(Module, 'dataSavePending', { get: function () { return scheduled || syncing || again; } });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DataDir);
    FS.mount(IDBFS, {}, DataDir);
    addRunDependency('data-dir');
    FS.syncfs(true, function (err) {
      if (err) console.error('shellstack: reading the data directory failed: ' + err);
      watch();
      Module.dataLoaded = true;
      removeRunDependency('data-dir');
    });
  });
  // The last changes of a closing page.
  window.addEventListener('pagehide', function () { if (scheduled || again) save(); });
})();
