# Telemedicine sales report: the sale, fee and status rows over a small fixture, the datasets, the workbook
# read back by openpyxl and the window through its widgets.
quorvane_test(test_telemedicina_vendas
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_telemedicina_vendas.cpp
  LIBS qv_partners)
