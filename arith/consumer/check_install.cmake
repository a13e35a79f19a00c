# SPDX-License-Identifier: MIT
# Installs this build into a fresh prefix, then builds and runs an outside project against it.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix --component arith
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f include/arith/arith.h share/cmake/arith/arithConfig.cmake share/cmake/arith/arithConfigVersion.cmake
          share/cmake/arith/arithTargets.cmake)
    if(NOT EXISTS ${WORK_DIR}/prefix/${f})
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()
execute_process(COMMAND ${CTEST} --build-and-test ${CONSUMER_DIR} ${WORK_DIR}/build
        --build-generator Ninja
        --build-options -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_CXX_COMPILER=${CXX}
        --test-command ${WORK_DIR}/build/consumer
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the outside project did not build or run against the installed package: ${rc}")
endif()
