#pragma once
// The branch's list of its own requests opens the scripted after-sales call for a client present at the
// branch: this installs that opener (the program does it at start; a test may call it itself).
namespace aftersales {

void InstalaAtendimentoPresencial();

} // namespace aftersales
