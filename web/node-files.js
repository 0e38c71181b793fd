// Direct host file access under node: fsync flushes the host file (the in-memory file systems have
// nothing to flush, and without this the call fails there).
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function (fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.nfd !== undefined) require('fs').fsyncSync(stream.nfd);
      return 0;
    } catch (e) {
      return e.code === 'EBADF' ? 8 : 29; // __WASI_ERRNO_BADF, __WASI_ERRNO_IO
    }
  }
});
