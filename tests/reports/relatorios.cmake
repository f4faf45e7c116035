# The contract management reports: queries, screens and the cancellations workbook.
quorvane_test(test_relatorios_gerenciais
  SOURCES relatorios/test_relatorios_gerenciais.cpp
  LIBS qv_reports)
