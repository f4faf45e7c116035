# The management bulletins: their sections over a small fixture, the filter checks and the screens.
quorvane_test(test_boletim
  SOURCES boletim/test_boletim.cpp
  LIBS qv_reports)
