// Part of ryvane.js (emcc --pre-js): the saves on IndexedDB. /saves is emscripten's IDBFS; it is
// filled from IndexedDB before main() runs (the game opens its store there, --profile /saves/ryvane)
// and copied back after every commit of the store (engine/prefs/PrefsStorageSync.cpp). A copy asked
// for while one is running starts when that one ends, so the last commit always reaches IndexedDB.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('ryvane-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('SAVES: cannot read the saved progress from IndexedDB: ' + err);
    removeRunDependency('ryvane-saves');
  });
});

var ryvaneSavesSyncing = false;
var ryvaneSavesAgain = false;
Module['ryvaneSavesPending'] = function () { return ryvaneSavesSyncing || ryvaneSavesAgain; };
Module['ryvaneSyncSaves'] = function () {
  if (ryvaneSavesSyncing) {
    ryvaneSavesAgain = true;
    return;
  }
  ryvaneSavesSyncing = true;
  FS.syncfs(false, function (err) {
    ryvaneSavesSyncing = false;
    if (err) console.error('SAVES: cannot write the progress to IndexedDB: ' + err);
    if (ryvaneSavesAgain) {
      ryvaneSavesAgain = false;
      Module['ryvaneSyncSaves']();
    }
  });
};
