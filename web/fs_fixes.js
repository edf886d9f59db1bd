// Put before every program built for the web (cmake/web.cmake): a fix to emscripten 3.1.6's file
// system in memory, which the page's folder (IDBFS) is made of.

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
