# The pharmacy chain's file window: its settings and the whole run through its widgets against a stand-in
# of the group's web server.
quorvane_test(test_drogasil_telas
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_drogasil_telas.cpp
  LIBS qv_partners)
