# The unified cash report: the filter state and the sections over one day of receipts, without a window;
# the screen through its widgets.
quorvane_test(test_caixa_unificado
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_caixa_unificado.cpp ${CMAKE_CURRENT_LIST_DIR}/test_tela_caixa_unificado.cpp
  LIBS qv_reports)
