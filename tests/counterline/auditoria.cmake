# Top-up reports and open values, the top-up audit and the card follow-up protocols.
quorvane_test(test_recargas_auditoria
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_recargas_auditoria.cpp
  LIBS qv_counterline)
