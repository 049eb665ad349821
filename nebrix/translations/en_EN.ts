<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CircleTimeEdit</name>
    <message>
        <location filename="../ui/widgets/circletimeeditform.cpp" line="+187"/>
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
</context>
<context>
    <name>FilterByNameEvent</name>
    <message>
        <location filename="../ui/filterbynameeventform.cpp" line="+359"/>
        <source>Изменение фильтра по событиям</source>
        <translation>Event filter settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Фильтр по событиям</source>
        <translation>Filter by events</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Фильтр по времени</source>
        <translation>Filter by time</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Проверка емкости АКБ = Недостаточная емкость</source>
        <translation>Battery capacity check = Insufficient capacity</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ШС</source>
        <translation>Loop</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>CheckBox</source>
        <translation>CheckBox</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Начиная с</source>
        <translation>From</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Заканчивая </source>
        <translation>To </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Дополнительный фильтр по времени</source>
        <translation>Additional filter by time</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>(Отображаются события в данном диапазоне времени)</source>
        <translation>(Events within this time range are shown)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>С</source>
        <translation>From</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>По</source>
        <translation>To</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Применить фильтр</source>
        <translation>Apply filter</translation>
    </message>
</context>
<context>
    <name>Loading</name>
    <message>
        <location filename="../ui/loading_form.cpp" line="+78"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Завершить/прервать</source>
        <translation>Finish/abort</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Имя файла</source>
        <translation>File name</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Повторить</source>
        <translation>Retry</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Отпустите кнопку &quot;TAMPER&quot;</source>
        <translation>Release the &quot;TAMPER&quot; button</translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="+37"/>
        <location line="+84"/>
        <source>Загрузка ПО</source>
        <translation>Firmware loading</translation>
    </message>
    <message>
        <location line="-32"/>
        <location line="+108"/>
        <location line="+10"/>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="-114"/>
        <source>Программирование прервано</source>
        <translation>Programming aborted</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Прервать</source>
        <translation>Abort</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Идет программирование...</source>
        <translation>Programming...</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Для загрузки ПО проделайте следующие действия:
1) зажмите и удерживайте в нажатом состоянии кнопку &apos;TAMPER&apos; на плате управления
2) нажмите кнопку &apos;Продолжить&apos;</source>
        <translation>To load the firmware do the following:
1) press and hold the &apos;TAMPER&apos; button on the control board
2) press the &apos;Continue&apos; button</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Продолжить</source>
        <translation>Continue</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>Ошибка порта</source>
        <translation>Port error</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Прибор не отвечает</source>
        <translation>Device does not answer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ошибка записи</source>
        <translation>Write error</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ошибка программирования</source>
        <translation>Programming error</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Программирование успешно завершено</source>
        <translation>Programming completed successfully</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../ui/mainwindow_config.cpp" line="+40"/>
        <location line="+67"/>
        <source>Пользовательский</source>
        <translation>Custom</translation>
    </message>
    <message>
        <location line="+28"/>
        <location line="+90"/>
        <source>Включено</source>
        <translation>On</translation>
    </message>
    <message>
        <location line="-179"/>
        <source>м³</source>
        <translation>m³</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Ориентировочно!</source>
        <translation>Approximately!</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Некорректное
значение!!!</source>
        <translation>Invalid
value!!!</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Включен режим
&quot;Turbo&quot;!</source>
        <translation>&quot;Turbo&quot;
mode is on!</translation>
    </message>
    <message>
        <location line="-63"/>
        <source>Ошибка пользовательского режима</source>
        <translation>Custom mode error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>В приборе содержится некорректное значение пользовательского режима (=%1 сек.)
Установите корректное значение (от %2 до %3 сек.)</source>
        <translation>The device holds an invalid custom mode value (=%1 s)
Set a valid value (from %2 to %3 s)</translation>
    </message>
    <message>
        <location line="+89"/>
        <location filename="../ui/mainwindow_timetable.cpp" line="+275"/>
        <location line="+11"/>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Выставленное расписание будет заменено на считанное из прибора.
Продолжить?</source>
        <translation>The timetable shown will be replaced by the one read from the device.
Continue?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Выставленные параметры конфигурации будут заменены на считанные из прибора.
Продолжить?</source>
        <translation>The configuration shown will be replaced by the one read from the device.
Continue?</translation>
    </message>
    <message>
        <location line="+39"/>
        <location line="+10"/>
        <source>Запись расписания</source>
        <translation>Timetable writing</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>В выставленном расписании присуствуют ошибки
Рекомендация: попробуйте исправить ошибки в расписании (выделены красным цветом) и повторите операцию</source>
        <translation>The timetable contains errors
Advice: correct the errors in the timetable (marked red) and repeat the operation</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>В выставленной конфигурации присуствуют ошибки
Рекомендация: попробуйте исправить ошибки в конфигурации (выделены красным цветом) и повторите операцию</source>
        <translation>The configuration contains errors
Advice: correct the errors in the configuration (marked red) and repeat the operation</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Недопустимое количество записей в расписании
Рекомендация: попробуйте уменьшить количество записей в расписании до %1 и повторите операцию</source>
        <translation>Too many timetable entries
Advice: reduce the number of timetable entries to %1 and repeat the operation</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Заводские настройки</source>
        <translation>Factory settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Вы действительно хотите сбросить прибор до заводских настроек? (Измененные параметры конфигурации и расписание могут быть потеряны)</source>
        <translation>Do you really want to reset the device to factory settings? (Changed configuration and timetable may be lost)</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_timetable.cpp" line="-11"/>
        <source>Вы действительно хотите удалить запись из расписания?</source>
        <translation>Do you really want to delete the entry from the timetable?</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Вы действительно хотите очистить расписание?</source>
        <translation>Do you really want to clear the timetable?</translation>
    </message>
    <message>
        <location line="-108"/>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>ПН</source>
        <translation>MO</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ВТ</source>
        <translation>TU</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>СР</source>
        <translation>WE</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ЧТ</source>
        <translation>TH</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ПТ</source>
        <translation>FR</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>СБ</source>
        <translation>SA</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ВС</source>
        <translation>SU</translation>
    </message>
    <message>
        <location line="-70"/>
        <source>Имеет &lt;b&gt;Приоритет 3&lt;/b&gt;&lt;br&gt; (наименьший приоритет)</source>
        <translation>Has &lt;b&gt;Priority 3&lt;/b&gt;&lt;br&gt; (lowest priority)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;nobr&gt;Имеет &lt;b&gt;Приоритет 2&lt;/b&gt;&lt;/nobr&gt;</source>
        <translation>&lt;nobr&gt;Has &lt;b&gt;Priority 2&lt;/b&gt;&lt;/nobr&gt;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Имеет &lt;b&gt;Приоритет 1&lt;/b&gt;&lt;br&gt; (наивысший приоритет)</source>
        <translation>Has &lt;b&gt;Priority 1&lt;/b&gt;&lt;br&gt; (highest priority)</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>В данной строке присутствует &lt;b&gt;ошибка&lt;/b&gt;&lt;br&gt;(выделена &lt;b&gt;красным цветом&lt;/b&gt;)&lt;/p&gt;</source>
        <translation>This row contains an &lt;b&gt;error&lt;/b&gt;&lt;br&gt;(marked &lt;b&gt;red&lt;/b&gt;)&lt;/p&gt;</translation>
    </message>
    <message>
        <location line="+309"/>
        <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;
Начало интервала времени позже конца интервала времени</source>
        <translation>&lt;b&gt;Error:&lt;/b&gt;
The interval begins after it ends</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;
Конец интервала времени раньше начала интервала времени</source>
        <translation>&lt;b&gt;Error:&lt;/b&gt;
The interval ends before it begins</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;
Дата начала периода позже даты конца периода</source>
        <translation>&lt;b&gt;Error:&lt;/b&gt;
The period begins after it ends</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;
Дата конца периода раньше даты начала периода</source>
        <translation>&lt;b&gt;Error:&lt;/b&gt;
The period ends before it begins</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="+84"/>
        <source>Конфигуратор </source>
        <translation>Configurator </translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../ui/mainwindow_child.cpp" line="+55"/>
        <source>Grelt-Т2</source>
        <translation>Grelt-T2</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>от</source>
        <translation>from</translation>
    </message>
    <message>
        <location line="+131"/>
        <source>&lt;b&gt;Turbo&lt;/b&gt; - режим максимальной производительности в течении 60 сек</source>
        <translation>&lt;b&gt;Turbo&lt;/b&gt; - maximum output for 60 s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;b&gt;Eco&lt;/b&gt; - режим экономии электроэнергии</source>
        <translation>&lt;b&gt;Eco&lt;/b&gt; - power saving</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;b&gt;Mute&lt;/b&gt; - отключение звуковой индикации</source>
        <translation>&lt;b&gt;Mute&lt;/b&gt; - sound signals off</translation>
    </message>
    <message>
        <location line="+23"/>
        <location filename="../ui/mainwindow_device.cpp" line="+54"/>
        <location line="+3"/>
        <source>Нет COM-портов</source>
        <translation>No COM ports</translation>
    </message>
    <message>
        <location line="+143"/>
        <source>сек.</source>
        <translation>s</translation>
    </message>
    <message>
        <location line="+42"/>
        <location filename="../ui/mainwindow_config.cpp" line="-32"/>
        <source>Запись конфигурации</source>
        <translation>Configuration write</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Повторить</source>
        <translation>Retry</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Выставленное положение dip-переключателей Т1, Т2, Т3 запрещает запись конфигурации в прибор.
Для записи конфигурации выставите dip-переключатели Т1, Т2, Т3 в положение &quot;OFF&quot; и повторите операцию</source>
        <translation>The DIP switches T1, T2, T3 forbid writing the configuration to the device.
To write the configuration set the DIP switches T1, T2, T3 to &quot;OFF&quot; and try again</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Выставленное положение dip-переключателей Т1, Т2, Т3 запрещает сброс до заводских настроек.
Для сброса прибора до заводских настроек выставите dip-переключатели Т1, Т2, Т3 в положение &quot;OFF&quot; и повторите операцию</source>
        <translation>The DIP switches T1, T2, T3 forbid the factory reset.
To reset the device to its factory settings set the DIP switches T1, T2, T3 to &quot;OFF&quot; and try again</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>При закрытии программы измененные параметры конфигурации будут потеряны.
Вы хотите записать их в прибор?</source>
        <translation>The changed configuration will be lost when the program closes.
Do you want to write it to the device?</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>При закрытии программы измененное расписание будет потеряно.
Вы хотите записать его в прибор?</source>
        <translation>The changed timetable will be lost when the program closes.
Do you want to write it to the device?</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>При закрытии программы измененные параметры конфигурации и расписания будут потеряны.
Вы хотите записать их в прибор?</source>
        <translation>The changed configuration and timetable will be lost when the program closes.
Do you want to write them to the device?</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Закрытие программы</source>
        <translation>Closing the program</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Записать и закрыть программу</source>
        <translation>Write and close the program</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Закрыть программу без записи</source>
        <translation>Close the program without writing</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Ошибка запуска программы</source>
        <translation>Program start error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Конфигуратор Grelt-Т2, возможно, был уже запущен ранее. Программа будет закрыта</source>
        <translation>Configurator Grelt-T2 may already be running. The program will close</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ошибка открытия БД!</source>
        <translation>Database open error!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ошибка создания таблицы БД!</source>
        <translation>Database table creation error!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Непредвиденная ошибка БД!</source>
        <translation>Unexpected database error!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ошибка БД</source>
        <translation>Database error</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_settings.cpp" line="+107"/>
        <source>Смена языка программы</source>
        <translation>Program language change</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Для смены языка требуется перезапустить программу.
Перезапустить программу?</source>
        <translation>The program must restart to change the language.
Restart the program?</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../ui/mainwindow_config.cpp" line="-157"/>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <location line="+0"/>
        <location filename="../ui/mainwindow_config.cpp" line="+0"/>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Формат даты : &quot;ДД.ММ.ГГГГ&quot;</source>
        <translation>Date format : &quot;DD.MM.YYYY&quot;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Формат даты : &quot;ГГГГ-ММ-ДД&quot;</source>
        <translation>Date format : &quot;YYYY-MM-DD&quot;</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_logger.cpp" line="+44"/>
        <source>Время запроса</source>
        <translation>Request time</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Запрос</source>
        <translation>Request</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Время ответа</source>
        <translation>Answer time</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Ответ</source>
        <translation>Answer</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>-----&lt;Нет ответа&gt;-----</source>
        <translation>-----&lt;No answer&gt;-----</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Запустить</source>
        <translation>Start</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_form.cpp" line="+257"/>
        <location filename="../ui/mainwindow_logger.cpp" line="+0"/>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location line="-106"/>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>АШС №</source>
        <translation>Loop №</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <location line="+5"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+4"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+21"/>
        <source>----------</source>
        <translation>----------</translation>
    </message>
    <message>
        <location line="-55"/>
        <source>Системное время:</source>
        <translation>System time:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>16.08.2019 11:54:00</source>
        <translation>16.08.2019 11:54:00</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Время прибора:</source>
        <translation>Device time:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Плата управления</source>
        <translation>Control board</translation>
    </message>
    <message>
        <location filename="../data/logcsvexport.cpp" line="+98"/>
        <source>КОНФИГУРАТОР:
</source>
        <translation>CONFIGURATOR:
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Название:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ВРЕМЯ:
</source>
        <translation>TIME:
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Дата/время компьютера:</source>
        <translation>Computer date/time:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Дата/время прибора:</source>
        <translation>Device date/time:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ПЛАТА УПРАВЛЕНИЯ:
</source>
        <translation>CONTROL BOARD:
</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../ui/mainwindow_form.cpp" line="+1"/>
        <source>Устройство:</source>
        <translation>Device:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../ui/mainwindow_form.cpp" line="+2"/>
        <source>Аппаратная версия:</source>
        <translation>Hardware version:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../ui/mainwindow_form.cpp" line="+2"/>
        <source>Версия ПО:</source>
        <translation>Firmware version:</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+6"/>
        <location filename="../ui/mainwindow_form.cpp" line="+2"/>
        <location line="+18"/>
        <source>Дата производства:</source>
        <translation>Production date:</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>КОНТЕЙНЕР С ЖИДКОСТЬЮ:
</source>
        <translation>LIQUID CONTAINER:
</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>ЖУРНАЛ СОБЫТИЙ:
</source>
        <translation>EVENT LOG:
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Число записей в журнале:</source>
        <translation>Number of records in the log:</translation>
    </message>
    <message>
        <location line="-9"/>
        <location line="+6"/>
        <location filename="../ui/mainwindow_form.cpp" line="-16"/>
        <location line="+18"/>
        <source>Серийный номер:</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_form.cpp" line="-16"/>
        <source>Время наработки прибора:</source>
        <translation>Device working time:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Время наработки насоса:</source>
        <translation>Pump working time:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Количество пусков:</source>
        <translation>Number of launches:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Контейнер с жидкостью</source>
        <translation>Liquid container</translation>
    </message>
    <message>
        <location filename="../data/logcsvexport.cpp" line="-3"/>
        <location filename="../ui/mainwindow_form.cpp" line="+1"/>
        <source>Код жидкости:</source>
        <translation>Liquid code:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../ui/mainwindow_form.cpp" line="+2"/>
        <source>Полный объем:</source>
        <translation>Full volume:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../ui/mainwindow_form.cpp" line="+2"/>
        <source>Расчетный остаток:</source>
        <translation>Estimated remainder:</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_form.cpp" line="+7"/>
        <source>Текущее положение DIP-переключателей</source>
        <translation>Current position of the DIP switches</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>O N</source>
        <translation>O N</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Положение
dip-переключателей
изменилось</source>
        <translation>The position
of the DIP switches
has changed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>T1</source>
        <translation>T1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>T2</source>
        <translation>T2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>T3</source>
        <translation>T3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TURBO</source>
        <translation>TURBO</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ECO</source>
        <translation>ECO</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MUTE</source>
        <translation>MUTE</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>обновить</source>
        <translation>update</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Включен режим конфигурирования с ПК</source>
        <translation>Configuration from the PC is on</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../ui/mainwindow_device.cpp" line="+255"/>
        <source>Конфигурирование прибора недоступно (Установите dip-переключатели &quot;T1&quot;, &quot;T2&quot; и &quot;T3&quot; в положение &quot;OFF&quot;)</source>
        <translation>Device configuration unavailable (set the DIP switches &quot;T1&quot;, &quot;T2&quot; and &quot;T3&quot; to &quot;OFF&quot;)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Последнее изменение конфигурации:</source>
        <translation>Last configuration change:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Объем помещения (1м/3м видимость):</source>
        <translation>Room volume (1m/3m visibility):</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+3"/>
        <source> сек.</source>
        <translation> s</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Режим работы оповещения:</source>
        <translation>Alarm output mode:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Минимальное время тревоги в ШС Start:</source>
        <translation>Minimum alarm time in the Start loop:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Режим работы реле 1:</source>
        <translation>Relay 1 mode:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Режим работы реле 2:</source>
        <translation>Relay 2 mode:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Расписание:</source>
        <translation>Timetable:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+2"/>
        <location line="+2"/>
        <location line="+2"/>
        <location filename="../ui/mainwindow_config.cpp" line="+84"/>
        <source>Выключено</source>
        <translation>Off</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Turbo:</source>
        <translation>Turbo:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ECO:</source>
        <translation>ECO:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mute:</source>
        <translation>Mute:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Сбросить прибор
до заводских настроек</source>
        <translation>Reset the device
to factory settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Обновление ПО</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Загрузка</source>
        <translation>Load</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Выбор</source>
        <translation>Choose</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Перечитать конфигурацию
 из прибора</source>
        <translation>Read the configuration
 from the device</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Записать конфигурацию
 в прибор</source>
        <translation>Write the configuration
 to the device</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+28"/>
        <source>Расписание автоматического пуска</source>
        <translation>Automatic launch timetable</translation>
    </message>
    <message>
        <location line="-27"/>
        <source>№</source>
        <translation>№</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Начало интервала</source>
        <translation>Interval begin</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Конец интервала</source>
        <translation>Interval end</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Дни недели</source>
        <translation>Weekdays</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Начало периода</source>
        <translation>Period begin</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Конец
 периода</source>
        <translation>Period
 end</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Очистить расписание</source>
        <translation>Clear the timetable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Перечитать расписание
 из прибора</source>
        <translation>Read the timetable
 from the device</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Записать расписание
 в прибор</source>
        <translation>Write the timetable
 to the device</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Примененные фильтры</source>
        <translation>Applied filters</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Настроить</source>
        <translation>Set up</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>,,,,,</source>
        <translation>,,,,,</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не задано</source>
        <translation>Not set</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Сбросить фильтры</source>
        <translation>Reset the filters</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Включено отображения всех событий</source>
        <translation>All events are shown</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Перечитать журнал
 событий из прибора</source>
        <translation>Read the event log
 from the device</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Сохранить журнал
событий в файл</source>
        <translation>Save the event log
to a file</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Конфигурация</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Журнал событий</source>
        <translation>Event log</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../ui/mainwindow_child.cpp" line="+134"/>
        <source>Логгер пакетов</source>
        <translation>Packet logger</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Выбор языка</source>
        <translation>Language</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_device.cpp" line="-211"/>
        <location line="+7"/>
        <source>Идет подключение...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <location line="+52"/>
        <location line="+68"/>
        <source>Прибор подключен</source>
        <translation>Device connected</translation>
    </message>
    <message>
        <location line="-64"/>
        <source>Ошибка времени прибора</source>
        <translation>Device time error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Время прибора не установлено! Установите время в прибор</source>
        <translation>The device time is not set! Set the device time</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Прибор не отвечает</source>
        <translation>Device does not answer</translation>
    </message>
    <message>
        <location line="+27"/>
        <location line="+5"/>
        <source>Установка времени</source>
        <translation>Time setting</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Время успешно установлено</source>
        <translation>Time set successfully</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Ошибка установки времени.
Время не было установлено</source>
        <translation>Time setting error.
The time was not set</translation>
    </message>
    <message>
        <location line="+37"/>
        <location line="+17"/>
        <source>Конфигурация прибора</source>
        <translation>Device configuration</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Режим конфигурирования прибора с ПК</source>
        <translation>Device configured from the PC</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Объем помещения (1м/3м видимость): </source>
        <translation>Room volume (1m/3m visibility): </translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="+72"/>
        <source>Количество строк в журнале</source>
        <translation>Number of rows in the log</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Применяются фильтры данных</source>
        <translation>Data filters are applied</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Фильтры данных не установлены</source>
        <translation>No data filters are set</translation>
    </message>
    <message>
        <location line="+98"/>
        <source>Сохранение журнала событий</source>
        <translation>Saving the event log</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_child.cpp" line="-134"/>
        <source>Адресный конфигуратор </source>
        <translation>Address configurator </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>АШС</source>
        <translation>Loop</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>Внимание!!! В устройстве:</source>
        <translation>Attention!!! In the device:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> - не установлено время прибора</source>
        <translation> - the device time is not set</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> - не установлен коэффициент коррекции часов</source>
        <translation> - the clock correction factor is not set</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> - не записана конфигурация</source>
        <translation> - the configuration is not written</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> - не записано расписание</source>
        <translation> - the timetable is not written</translation>
    </message>
    <message>
        <location line="+33"/>
        <location line="+1"/>
        <source> с</source>
        <translation> s</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_firmware.cpp" line="+31"/>
        <source>Выбор ПО</source>
        <translation>Firmware choice</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Ошибка файла прошивки</source>
        <translation>Firmware file error</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+13"/>
        <source>Файл </source>
        <translation>The file </translation>
    </message>
    <message>
        <location line="-13"/>
        <source> не найден!</source>
        <translation> was not found!</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Ошибка открытия файла </source>
        <translation>Error opening the file </translation>
    </message>
    <message>
        <location line="+8"/>
        <source> содержит недостаточное количество данных!</source>
        <translation> holds too little data!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../data/datainformation.cpp" line="+44"/>
        <source>м³</source>
        <translation>m³</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Пользовательский</source>
        <translation>Custom</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Постоянный</source>
        <translation>Continuous</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+8"/>
        <source>Прерывистый (0.5 Гц)</source>
        <translation>Intermittent (0.5 Hz)</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>        ПУСК ЗАПРЕЩЕН</source>
        <translation>        LAUNCH FORBIDDEN</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>        ПУСК ЗАПРЕЩЕН
(Корректировка запрета)</source>
        <translation>        LAUNCH FORBIDDEN
(Ban correction)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>        ПУСК РАЗРЕШЕН</source>
        <translation>        LAUNCH ALLOWED</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Выключено</source>
        <translation>Off</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Включено</source>
        <translation>On</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Grelt-Т2</source>
        <translation>Grelt-T2</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>Не задан</source>
        <translation>Not set</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>мл.</source>
        <translation>ml</translation>
    </message>
    <message>
        <location filename="../link/transmitter.cpp" line="+92"/>
        <source>Порт проверен</source>
        <translation>Port checked</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не установлен!!!</source>
        <translation>Not set!!!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ошибка создания порта</source>
        <translation>Port creation error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ошибка открытия порта</source>
        <translation>Port open error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Порт не найден</source>
        <translation>Port not found</translation>
    </message>
    <message>
        <location filename="../data/classmodel.cpp" line="+38"/>
        <source>Счетчик</source>
        <translation>Counter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>UNIX-дата/время</source>
        <translation>UNIX date/time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>UNIX-дата</source>
        <translation>UNIX date</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>UNIX-время</source>
        <translation>UNIX time</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Событие</source>
        <translation>Event</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Код события</source>
        <translation>Event code</translation>
    </message>
    <message>
        <location filename="../ui/filterbynameevent.cpp" line="+240"/>
        <location line="+6"/>
        <source> Фильтр по времени: с </source>
        <translation> Filter by time: from </translation>
    </message>
    <message>
        <location line="-5"/>
        <location line="+2"/>
        <location line="+4"/>
        <location line="+4"/>
        <source> по </source>
        <translation> to </translation>
    </message>
    <message>
        <location line="-9"/>
        <source> ежедневно с </source>
        <translation> daily from </translation>
    </message>
    <message>
        <location line="+8"/>
        <source> Фильтр по времени: ежедневно с </source>
        <translation> Filter by time: daily from </translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Фильтр по событиям: </source>
        <translation>Filter by events: </translation>
    </message>
    <message>
        <location line="+95"/>
        <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;&lt;br&gt;Начальная дата/время позже конечной</source>
        <translation>&lt;b&gt;Error:&lt;/b&gt;&lt;br&gt;The start date/time is later than the end</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;&lt;br&gt;Конечная дата/время раньше начальной</source>
        <translation>&lt;b&gt;Error:&lt;/b&gt;&lt;br&gt;The end date/time is earlier than the start</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;&lt;br&gt;Начальная дата позже конечной</source>
        <translation>&lt;b&gt;Error:&lt;/b&gt;&lt;br&gt;The start date is later than the end date</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;&lt;br&gt;Конечная дата раньше начальной</source>
        <translation>&lt;b&gt;Error:&lt;/b&gt;&lt;br&gt;The end date is earlier than the start date</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;&lt;br&gt;Начальное время позже конечного</source>
        <translation>&lt;b&gt;Error:&lt;/b&gt;&lt;br&gt;The start time is later than the end time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;&lt;br&gt;Конечное время раньше начального</source>
        <translation>&lt;b&gt;Error:&lt;/b&gt;&lt;br&gt;The end time is earlier than the start time</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>При установке фильтра по времени допущена ошибка.&lt;br&gt;&lt;b&gt;Применение фильтра невозможно&lt;/b&gt;</source>
        <translation>The filter by time contains an error.&lt;br&gt;&lt;b&gt;The filter cannot be applied&lt;/b&gt;</translation>
    </message>
    <message>
        <location filename="../ui/settingtime.cpp" line="+59"/>
        <source>Настройка часов</source>
        <translation>Clock setting</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Идет процесс вычисления коррекции часов. Подождите...</source>
        <translation>Calculating the clock correction. Please wait...</translation>
    </message>
    <message>
        <location line="+143"/>
        <location line="+207"/>
        <location line="+22"/>
        <source>Недоступно</source>
        <translation>Unavailable</translation>
    </message>
    <message>
        <location line="-114"/>
        <source>Ошибка чтения даты последней установки часов.
Параметры коррекции часов не определены</source>
        <translation>Error reading the date of the last clock setting.
The clock correction parameters are not determined</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Ошибка чтения коэффициента коррекции часов.
Параметры коррекции часов не определены</source>
        <translation>Error reading the clock correction factor.
The clock correction parameters are not determined</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Ошибка чтения времени прибора с синхронизацией.
Параметры коррекции часов не определены</source>
        <translation>Error reading the device time with synchronisation.
The clock correction parameters are not determined</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+114"/>
        <location line="+4"/>
        <source>Коррекция часов</source>
        <translation>Clock correction</translation>
    </message>
    <message>
        <location line="-54"/>
        <source>мс/день</source>
        <translation>ms/day</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Коррекция часов успешно произведена</source>
        <translation>Clock correction done successfully</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Ошибка коррекции часов.
Коррекция часов не произведена</source>
        <translation>Clock correction error.
The clock was not corrected</translation>
    </message>
</context>
<context>
    <name>SettingTime</name>
    <message>
        <location filename="../ui/settingtime_form.cpp" line="+204"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Установка времени в прибор</source>
        <translation>Setting the device time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Установить дату и время компьютера:</source>
        <translation>Set the computer date and time:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+3"/>
        <source>01.01.2000 12:12:12</source>
        <translation type="unfinished">01.01.2000 12:12:12</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Установить свою дату и время:</source>
        <translation>Set a date and time of your own:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Время прибора:</source>
        <translation>Device time:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Обновить время прибора</source>
        <translation>Refresh the device time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Коррекция часов</source>
        <translation>Clock correction</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Коэффициент коррекции:</source>
        <translation>Correction factor:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+7"/>
        <location line="+4"/>
        <source>мс/день</source>
        <translation>ms/day</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>(При применении раз в сутки происходит коррекция времени прибора на заданное значение)</source>
        <translation>(Once applied, the device time is corrected by the given value once a day)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>__________________________________</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Откорректировать часы автоматически:</source>
        <translation>Correct the clock automatically:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>-77777</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Последний записанный в прибор коэффициент коррекции:</source>
        <translation>Last correction factor written to the device:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+5"/>
        <source>-----</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Откорректировать</source>
        <translation>Correct</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Последняя запись коэффициента коррекции в прибор:</source>
        <translation>Last write of the correction factor to the device:</translation>
    </message>
</context>
<context>
    <name>Waiting</name>
    <message>
        <location filename="../ui/waiting_form.cpp" line="+121"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Подождите...  </source>
        <translation>Please wait...  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Чтение информации о плате питания:</source>
        <translation>Reading the power board information:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Завершено</source>
        <translation>Completed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Чтение информации о расходных материалах:</source>
        <translation>Reading the consumables information:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ошибка (нет данных)</source>
        <translation>Error (no data)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Чтение конфигурации:</source>
        <translation>Reading the configuration:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>В процессе...</source>
        <translation>In progress...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Чтение журнала событий:</source>
        <translation>Reading the event log:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>---</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Готово</source>
        <translation>Done</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Прервать</source>
        <translation>Abort</translation>
    </message>
    <message>
        <location filename="../ui/waiting.cpp" line="+35"/>
        <source>Режим ожидания</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>сек.</source>
        <translation>s</translation>
    </message>
    <message>
        <location line="+186"/>
        <location line="+52"/>
        <location line="+84"/>
        <location line="+19"/>
        <source>Конфигурация и расписание</source>
        <translation>Configuration and timetable</translation>
    </message>
    <message>
        <location line="-152"/>
        <source>Не удалось считать конфигурацию и расписание из прибора
(Рекомендация: попытайтесь заного подключить прибор или обновите ПО прибора)</source>
        <translation>The configuration and timetable could not be read from the device
(Advice: connect the device again or update its firmware)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Конфигурация и расписание успешно считаны из прибора</source>
        <translation>The configuration and timetable were read from the device successfully</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>
Не удалось считать данные о плате управления</source>
        <translation>
The control board data could not be read</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>
Не удалось считать данные о контейнере с жидкостью 
(Возможно контейнер не подключен к прибору)</source>
        <translation>
The liquid container data could not be read 
(The container may not be connected to the device)</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Не удалось записать конфигурацию и расписание в прибор
(Рекомендация: попытайтесь заного подключить прибор или обновите ПО прибора)</source>
        <translation>The configuration and timetable could not be written to the device
(Advice: connect the device again or update its firmware)</translation>
    </message>
    <message>
        <location line="+80"/>
        <location line="+17"/>
        <source>Заводские настройки</source>
        <translation>Factory settings</translation>
    </message>
    <message>
        <location line="-16"/>
        <source>Прибор успешно сброшен до заводских настроек</source>
        <translation>The device was reset to factory settings successfully</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Конфигурация и расписание успешно записаны в прибор</source>
        <translation>The configuration and timetable were written to the device successfully</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Прибор был сброшен до заводских настроек, но возможно не полностью
При проверке произошла ошибка</source>
        <translation>The device was reset to factory settings, but possibly not completely
The check found an error</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Конфигурация и расписание были записаны, но возможно некорректно.
При проверке записи произошла ошибка
(Рекомендация: проверьте выставленную конфигурацию и повторите операцию)</source>
        <translation>The configuration and timetable were written, but possibly not correctly.
The check of the write found an error
(Advice: check the configuration shown and repeat the operation)</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Идет процесс чтения журнала событий.
Пожалуйста подождите...</source>
        <translation>Reading the event log.
Please wait...</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Неисправность БД</source>
        <translation>Database fault</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+92"/>
        <source>Возникла неисправность при работе с БД</source>
        <translation>A database fault occurred</translation>
    </message>
    <message>
        <location line="-91"/>
        <source>Возникла неисправность при очистке БД</source>
        <translation>A fault occurred while clearing the database</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+91"/>
        <source>Возникла неизвестная неисправность при работе с БД</source>
        <translation>An unknown database fault occurred</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Возникла неисправность при добавлении данных в БД</source>
        <translation>A fault occurred while adding data to the database</translation>
    </message>
    <message>
        <location line="+15"/>
        <location line="+7"/>
        <location line="+64"/>
        <location line="+4"/>
        <source>Журнал событий</source>
        <translation>Event log</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>Чтение журнала было прервано или возникла неисправность. Чтение данных было остановлено</source>
        <translation>Reading the log was aborted or a fault occurred. Reading the data was stopped</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Журнал событий успешно считан</source>
        <translation>The event log was read successfully</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Идет процесс установки фильтра.
Пожалуйста подождите...</source>
        <translation>Applying the filter.
Please wait...</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Идет процесс сброса фильтра.
Пожалуйста подождите...</source>
        <translation>Resetting the filter.
Please wait...</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Фильтр</source>
        <translation>Filter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Фильтры журнала событий успешно установлены</source>
        <translation>The event log filters were set successfully</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Фильтры журнала событий успешно отключены</source>
        <translation>The event log filters were switched off successfully</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Журнал успешно сохранен в файл:</source>
        <translation>The log was saved to the file successfully:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Не удалось сохранить журнал в файл:</source>
        <translation>The log could not be saved to the file:</translation>
    </message>
</context>
</TS>
