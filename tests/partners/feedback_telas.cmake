# Partner feedback windows: the registration's checks, details and search, the notification list and
# its reading mark, the start-up check, and the report's pages per choice.
quorvane_test(test_feedback_telas
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_feedback_telas.cpp
  LIBS qv_partners)
