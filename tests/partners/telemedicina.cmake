# Telemedicine reports: the payroll view's selling flag, the sales hierarchy views and the summaries'
# rankings and payment-status rates.
quorvane_test(test_telemedicina
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_telemedicina.cpp
  LIBS qv_partners)
