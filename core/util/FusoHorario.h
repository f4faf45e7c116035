#pragma once

namespace util {

// While TZ is unset the C library looks the system's zone file up again (a file-system call) on every
// local date-time conversion, and a list of a hundred contracts converts hundreds of them. Naming that
// same file once, before any thread starts, keeps the conversions in memory; a change of the machine's
// zone is then seen at the next start. Does nothing where TZ is set or the system keeps no zone file.
void FixaFusoHorarioDoSistema();

} // namespace util
