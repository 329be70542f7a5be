; The names the installer shows and leaves behind, in Korean and English (this file is UTF-8).
; The Start-menu entry and the apps list carry the Korean name with the English one, whatever
; the installer's language, so a Korean user finds the program by either.
!define PROGRAM_NAME "타벨린 (Tarvelin)"
!define SHORTCUT "$SMPROGRAMS\타벨린 (Tarvelin).lnk"
LangString ProgramName ${LANG_KOREAN} "타벨린 (Tarvelin)"
LangString ProgramName ${LANG_ENGLISH} "Tarvelin"
LangString ShortcutComment ${LANG_KOREAN} "취업 스펙을 기록하고 영어 시험 점수를 비교합니다"
LangString ShortcutComment ${LANG_ENGLISH} "Keep your history of specs and compare your English test scores"
; Said by the uninstaller before and after it removes the program.
LangString RecordsStay ${LANG_KOREAN} "기록(UserInfo.dat)은 지우지 않습니다. $APPDATA\Tarvelin 폴더에 그대로 남습니다."
LangString RecordsStay ${LANG_ENGLISH} "Your records (UserInfo.dat) are not removed: they stay in $APPDATA\Tarvelin."
