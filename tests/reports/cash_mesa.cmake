# The desk reports beside the unified cash report: the boletos received at the desks and the settlements'
# documents, their queries without a window and their screens through the widgets.
quorvane_test(test_relatorios_mesa
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_relatorios_mesa.cpp
  LIBS qv_reports)
# The BETA run of the unified cash report: its two temporary tables and the sections over them.
quorvane_test(test_caixa_beta
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_caixa_beta.cpp
  LIBS qv_reports)
