# Top-up sales over REST: the client's rules, the provider peer, the sale, the lists, the catalogue,
# the procedures' checks, the receipts' e-mail and the screens through their widgets.
quorvane_test(test_recargas_rv
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_recargas_rv.cpp ${CMAKE_CURRENT_LIST_DIR}/test_telas_recargas.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PeerRV.h
  LIBS qv_counterline qv_cashdesk)
