# Revenue by regional: period labels, checks, the percentage rule, the pivot, and the server's receipts,
# postings and coupon list on a small fixture.
quorvane_test(test_receita_regional
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/relatorios/test_receita_regional.cpp
  LIBS qv_reports)
