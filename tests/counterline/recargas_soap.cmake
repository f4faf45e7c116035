# Top-up sales over the SOAP network and the form-post service, and the manual launches: the contract and
# readers, the local peers, the bookings and the procedures' checks.
quorvane_test(test_recargas_soap
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_recargas_soap.cpp ${CMAKE_CURRENT_LIST_DIR}/test_telas_recargas_soap.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PeerRedeTrel.h
  LIBS qv_counterline)
