# The x86-64 files that are built for an instruction set beyond the
# baseline, each of them called only where the processor has that set.

include(CheckCXXSourceCompiles)

set(DEFINE_X86_64 OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(DEFINE_X86_64 ON)
  # A compiler or assembler too old for AVX-512BW leaves those files out.
  check_cxx_source_compiles(
    "#include <immintrin.h>
    __attribute__((target(\"avx512bw\"))) int f(const char* p) {
      const __m512i v = _mm512_min_epu8(_mm512_loadu_si512(p), _mm512_set1_epi8(1));
      return _mm512_testn_epi8_mask(v, v) != 0;
    }
    int main() { const char text[64] = {}; return f(text); }" DEFINE_HAVE_AVX512)
endif()

# Adds to `target` its AVX2 file and, where the compiler builds it, its
# AVX-512BW file, telling the target's code which it has.
function(define_add_vector_sources target avx2_file avx512_file)
  if(NOT DEFINE_X86_64)
    return()
  endif()
  target_sources(${target} PRIVATE ${avx2_file})
  set_source_files_properties(${avx2_file} PROPERTIES COMPILE_OPTIONS -mavx2)
  if(DEFINE_HAVE_AVX512)
    target_sources(${target} PRIVATE ${avx512_file})
    set_source_files_properties(${avx512_file} PROPERTIES COMPILE_OPTIONS -mavx512bw)
    target_compile_definitions(${target} PRIVATE DEFINE_HAVE_AVX512)
  endif()
endfunction()
