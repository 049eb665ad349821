# Writes the factory-settings configurations of this folder (run it here:
# python3 make_factory_settings.py): the relay block with its eight outputs
# at rest and no script activated, the 32 scripts at their defaults.
CRLF = "\r\n"

TEXTS = {
    "EN": dict(relay="Internal relay", script="Script", comment="Factory settings",
               ZOD="DNLZ-RK-R", K7T="Tessiva K-7T"),
    "RU": dict(relay="Встроенное реле", script="Сценарий", comment="Заводские настройки",
               ZOD="ДНЛЗ-РК-Р", K7T="Тессива К-7Т"),
}

def script_lines(k, name):
    p = "Script[%d]." % k
    return [p + "Name=" + name, p + "Index=%d" % k, p + "Mode_Value=0", p + "Tactic_Value=0",
            p + "Duration_Value=0", p + "Delay_Value=0", p + "State_Channel_Value=255",
            p + "State_Terminal_Value_1=0", p + "State_Terminal_Value_2=0", p + "Filter_Number_Channel=1",
            p + "Filter_By_Type=0", p + "Filter_By_Address=0", p + "Filter_By_Date=0", p + "Filter_By_Time=0",
            p + "Filter_By_DayOfWeek=0", p + "Filter_DateTime_Start_Value=0; 0; 1; 1; ",
            p + "Filter_DateTime_End_Value=0; 0; 1; 1; ", p + "Filter_Type_Value=240; 0; 0; ",
            p + "Filter_Address_Value="]

def config(variant, language):
    t = TEXTS[language]
    lines = ["[Configuration]", "Count_Devices=1", "Device[0].Name=" + t[variant], "Device[0].Address=0",
             "Device[0].Count_Outputs=8"]
    for o in range(8):
        p = "Device[0].Output[%d]." % o
        lines += [p + "Name=" + t["relay"], p + "Index=%d" % o, p + "StartState=0", p + "Return_StartState=0",
                  p + "Activated_Scripts="]
    lines += ["[Scripts]", "Count_Scripts=32"]
    for k in range(32):
        lines += script_lines(k, t["script"])
    lines += ["[Comment]", t["comment"]]
    return CRLF.join(lines)

for variant in ("ZOD", "K7T"):
    for language in ("RU", "EN"):
        name = "Default_Setting_%s_%s.config" % (variant, language)
        open(name, "wb").write(config(variant, language).encode("utf-8"))
