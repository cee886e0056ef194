#pragma once
// A file-size limit (ulimit -f, a service's limit) is a write that fails, as on a full disk: the
// writer names the file and "File too large", keeps the previous file and goes on. By default the
// system ends the process by SIGXFSZ at the first write past the limit, with no word and with its
// temporary files left behind.
// Called once at the start of a program (the engine, every tool): ignored, the signal leaves the
// write to fail with EFBIG.
void FailWritesPastFileSizeLimit();
