# Telemedicine reports: the payroll view's selling flag and the sales hierarchy views.
quorvane_test(test_telemedicina
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_telemedicina.cpp
  LIBS qv_core)
