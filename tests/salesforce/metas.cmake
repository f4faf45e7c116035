# Goals, scores and rewards: the share split, the goal batch and its checks, the comparison's period and
# queries, and the procedures' server checks on the registries.
quorvane_test(test_metas
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_metas.cpp
  LIBS qv_salesforce)
