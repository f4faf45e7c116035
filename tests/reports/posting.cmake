# Posting the cash period to Nerval: the proposal over a small day, the numerary codes, the line check and
# the posting with its server checks, without a window.
quorvane_test(test_lancamento_nerval
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_lancamento_nerval.cpp
  LIBS qv_reports)
# The NERVAL screens (groups, group operations, business units) through their widgets and their writers.
quorvane_test(test_nerval_telas
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_nerval_telas.cpp
  LIBS qv_reports)
