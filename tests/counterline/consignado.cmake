# Payroll loans: consultations with their history and files, the margin and loan imports.
quorvane_test(test_consignado
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_consignado.cpp
  LIBS qv_counterline)
quorvane_test(test_telas_consignado
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_telas_consignado.cpp
  LIBS qv_counterline)
