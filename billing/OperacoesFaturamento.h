#pragma once
// Operation codes of billing screens, named once and used by name.
namespace op {

// The global invoice launch (the public screen and the older one share it).
constexpr int LancamentoGlobal = 106020000;

} // namespace op
