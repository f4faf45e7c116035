# The classic analytic cash report's sections and screen, and the cash closing per user.
quorvane_test(test_caixa_classico
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_caixa_classico.cpp
  LIBS qv_reports)
