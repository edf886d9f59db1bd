// Put before every program built for the web (cmake/web.cmake): fixes to emscripten 3.1.6's file
// system in memory, which the page's folder (IDBFS) is made of, and to its save into IndexedDB.

// A rename onto an existing name leaves the file it replaced in the file system's table of names,
// where every later look-up of that name still finds it: a file rewritten and then renamed or
// deleted would seem to be there yet. The replaced file leaves the table with the rename.
Module['preRun'] = [].concat(Module['preRun'] || [], function fixMemfsRename() {
  var dirOps = MEMFS.ops_table.dir.node;
  var rename = dirOps.rename;
  dirOps.rename = function(oldNode, newDir, newName) {
    var replaced = newDir.contents[newName];
    rename(oldNode, newDir, newName);
    if (replaced && replaced !== oldNode) FS.hashRemoveNode(replaced);
  };
});

// The browser's storage full: IndexedDB then aborts the transaction that saves the folder, which
// IDBFS does not listen for (it waits for an error or the completion, neither of which comes), so
// the write that asked for it would wait for ever. The abort ends the save with its error.
Module['preRun'] = [].concat(Module['preRun'] || [], function fixIdbfsAbort() {
  if (typeof IDBFS === 'undefined') return;
  var reconcile = IDBFS.reconcile;
  IDBFS.reconcile = function(src, dst, callback) {
    var answered = false;
    function once(error) {
      if (answered) return;
      answered = true;
      callback(error);
    }
    var db = src.type === 'remote' ? src.db : dst.db;
    var transaction = db.transaction;
    db.transaction = function() {
      var t = transaction.apply(db, arguments);
      t.addEventListener('abort', function() {
        once(t.error || new DOMException('The save of the folder was aborted', 'AbortError'));
      });
      t.addEventListener('error', function(e) {
        // A request ended by the abort: the abort itself follows, with the reason.
        var error = e.target.error;
        if (error && error.name === 'AbortError') return;
        once(error || t.error || new DOMException('The save of the folder failed', 'UnknownError'));
      });
      return t;
    };
    try {
      reconcile(src, dst, once);
    } finally {
      delete db.transaction;  // the prototype's again
    }
  };
});

// A save that fails (emscripten 3.1.6's fd_sync hands its error back as a function, which reaches
// the program as 0, success): the program is told, a full storage as a full disk.
// Replaced here, before the program's imports are gathered; what it needs exists by its first call.
if (typeof _fd_sync === 'function') {
  var fdSyncAsBuilt = _fd_sync;
  _fd_sync = function(fd) {
    if (typeof Asyncify === 'undefined') return fdSyncAsBuilt(fd);
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      mount.type.syncfs(mount, false, function(error) {
        var full = error && (error.name === 'QuotaExceededError' || /quota/i.test(String(error.message)));
        wakeUp(!error ? 0 : full ? 51 /* ENOSPC */ : 29 /* EIO */);
      });
    });
  };
}
