// Under node the program sees the real environment (XDG_DATA_HOME, HOME) as the desktop program does.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (var key in process.env) ENV[key] = process.env[key];
});
