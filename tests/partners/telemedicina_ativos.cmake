# Active telemedicine clients: the month's contract services and their filters, the workbook read back by
# openpyxl and the report screen through its widgets.
quorvane_test(test_clientes_ativos_telemedicina
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_clientes_ativos_telemedicina.cpp
  LIBS qv_partners)
