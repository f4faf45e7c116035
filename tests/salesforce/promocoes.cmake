# Promotions, coupons and draws: the save checks without a window, the procedures' server checks, the
# registries through their screens, the nearest-coupon queries, the retroactive batch, the individual draw
# and the winners list, and the desk's referral discount up to the promotion's limit.
quorvane_test(test_promocoes
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_cadastros_promocao.cpp ${CMAKE_CURRENT_LIST_DIR}/test_telas_promocao.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_cupons_sorteios.cpp ${CMAKE_CURRENT_LIST_DIR}/FixturePromocoes.h
  LIBS qv_salesforce)
