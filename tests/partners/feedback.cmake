# Partner feedback: the writers' server checks and the recipient's reading mark.
quorvane_test(test_feedback_conveniados
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_feedback_conveniados.cpp
  LIBS qv_core)
