# Partner registry: the save's checks and cloud names without a window, the procedures' server checks,
# the agreement in force, the contract file around the save against the S3 peer, and the registry's
# pages through its widgets.
quorvane_test(test_conveniados
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_conveniados.cpp ${CMAKE_CURRENT_LIST_DIR}/FixtureConveniados.h
  LIBS qv_partners)
