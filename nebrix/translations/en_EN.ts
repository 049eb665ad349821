<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
  <context>
    <name>MainWindow</name>
    <message>
      <source>Пользовательский</source>
      <translation>Custom</translation>
    </message>
    <message>
      <source>Включено</source>
      <translation>On</translation>
    </message>
    <message>
      <source>м³</source>
      <translation>m³</translation>
    </message>
    <message>
      <source>Ориентировочно!</source>
      <translation>Approximately!</translation>
    </message>
    <message>
      <source>Некорректное
значение!!!</source>
      <translation>Invalid
value!!!</translation>
    </message>
    <message>
      <source>Включен режим
"Turbo"!</source>
      <translation>"Turbo"
mode is on!</translation>
    </message>
    <message>
      <source>Ошибка пользовательского режима</source>
      <translation>Custom mode error</translation>
    </message>
    <message>
      <source>В приборе содержится некорректное значение пользовательского режима (=%1 сек.)
Установите корректное значение (от %2 до %3 сек.)</source>
      <translation>The device holds an invalid custom mode value (=%1 s)
Set a valid value (from %2 to %3 s)</translation>
    </message>
    <message>
      <source>Предупреждение</source>
      <translation>Warning</translation>
    </message>
    <message>
      <source>Выставленное расписание будет заменено на считанное из прибора.
Продолжить?</source>
      <translation>The timetable shown will be replaced by the one read from the device.
Continue?</translation>
    </message>
    <message>
      <source>Выставленные параметры конфигурации будут заменены на считанные из прибора.
Продолжить?</source>
      <translation>The configuration shown will be replaced by the one read from the device.
Continue?</translation>
    </message>
    <message>
      <source>Запись расписания</source>
      <translation>Timetable writing</translation>
    </message>
    <message>
      <source>В выставленном расписании присуствуют ошибки
Рекомендация: попробуйте исправить ошибки в расписании (выделены красным цветом) и повторите операцию</source>
      <translation>The timetable contains errors
Advice: correct the errors in the timetable (marked red) and repeat the operation</translation>
    </message>
    <message>
      <source>В выставленной конфигурации присуствуют ошибки
Рекомендация: попробуйте исправить ошибки в конфигурации (выделены красным цветом) и повторите операцию</source>
      <translation>The configuration contains errors
Advice: correct the errors in the configuration (marked red) and repeat the operation</translation>
    </message>
    <message>
      <source>Недопустимое количество записей в расписании
Рекомендация: попробуйте уменьшить количество записей в расписании до %1 и повторите операцию</source>
      <translation>Too many timetable entries
Advice: reduce the number of timetable entries to %1 and repeat the operation</translation>
    </message>
    <message>
      <source>Заводские настройки</source>
      <translation>Factory settings</translation>
    </message>
    <message>
      <source>Вы действительно хотите сбросить прибор до заводских настроек? (Измененные параметры конфигурации и расписание могут быть потеряны)</source>
      <translation>Do you really want to reset the device to factory settings? (Changed configuration and timetable may be lost)</translation>
    </message>
    <message>
      <source>Вы действительно хотите удалить запись из расписания?</source>
      <translation>Do you really want to delete the entry from the timetable?</translation>
    </message>
    <message>
      <source>Вы действительно хотите очистить расписание?</source>
      <translation>Do you really want to clear the timetable?</translation>
    </message>
    <message>
      <source>Удалить</source>
      <translation>Delete</translation>
    </message>
    <message>
      <source>ПН</source>
      <translation>MO</translation>
    </message>
    <message>
      <source>ВТ</source>
      <translation>TU</translation>
    </message>
    <message>
      <source>СР</source>
      <translation>WE</translation>
    </message>
    <message>
      <source>ЧТ</source>
      <translation>TH</translation>
    </message>
    <message>
      <source>ПТ</source>
      <translation>FR</translation>
    </message>
    <message>
      <source>СБ</source>
      <translation>SA</translation>
    </message>
    <message>
      <source>ВС</source>
      <translation>SU</translation>
    </message>
    <message>
      <source>Имеет &lt;b&gt;Приоритет 3&lt;/b&gt;&lt;br&gt; (наименьший приоритет)</source>
      <translation>Has &lt;b&gt;Priority 3&lt;/b&gt;&lt;br&gt; (lowest priority)</translation>
    </message>
    <message>
      <source>&lt;nobr&gt;Имеет &lt;b&gt;Приоритет 2&lt;/b&gt;&lt;/nobr&gt;</source>
      <translation>&lt;nobr&gt;Has &lt;b&gt;Priority 2&lt;/b&gt;&lt;/nobr&gt;</translation>
    </message>
    <message>
      <source>Имеет &lt;b&gt;Приоритет 1&lt;/b&gt;&lt;br&gt; (наивысший приоритет)</source>
      <translation>Has &lt;b&gt;Priority 1&lt;/b&gt;&lt;br&gt; (highest priority)</translation>
    </message>
    <message>
      <source>В данной строке присутствует &lt;b&gt;ошибка&lt;/b&gt;&lt;br&gt;(выделена &lt;b&gt;красным цветом&lt;/b&gt;)&lt;/p&gt;</source>
      <translation>This row contains an &lt;b&gt;error&lt;/b&gt;&lt;br&gt;(marked &lt;b&gt;red&lt;/b&gt;)&lt;/p&gt;</translation>
    </message>
    <message>
      <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;
Начало интервала времени позже конца интервала времени</source>
      <translation>&lt;b&gt;Error:&lt;/b&gt;
The interval begins after it ends</translation>
    </message>
    <message>
      <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;
Конец интервала времени раньше начала интервала времени</source>
      <translation>&lt;b&gt;Error:&lt;/b&gt;
The interval ends before it begins</translation>
    </message>
    <message>
      <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;
Дата начала периода позже даты конца периода</source>
      <translation>&lt;b&gt;Error:&lt;/b&gt;
The period begins after it ends</translation>
    </message>
    <message>
      <source>&lt;b&gt;Допущена ошибка:&lt;/b&gt;
Дата конца периода раньше даты начала периода</source>
      <translation>&lt;b&gt;Error:&lt;/b&gt;
The period ends before it begins</translation>
    </message>
    <message>
      <source>Конфигуратор </source>
      <translation>Configurator </translation>
    </message>
    <message>
      <source>Grelt-Т2</source>
      <translation>Grelt-T2</translation>
    </message>
    <message>
      <source>от</source>
      <translation>from</translation>
    </message>
    <message>
      <source>&lt;b&gt;Turbo&lt;/b&gt; - режим максимальной производительности в течении 60 сек</source>
      <translation>&lt;b&gt;Turbo&lt;/b&gt; - maximum output for 60 s</translation>
    </message>
    <message>
      <source>&lt;b&gt;Eco&lt;/b&gt; - режим экономии электроэнергии</source>
      <translation>&lt;b&gt;Eco&lt;/b&gt; - power saving</translation>
    </message>
    <message>
      <source>&lt;b&gt;Mute&lt;/b&gt; - отключение звуковой индикации</source>
      <translation>&lt;b&gt;Mute&lt;/b&gt; - sound signals off</translation>
    </message>
    <message>
      <source>Нет COM-портов</source>
      <translation>No COM ports</translation>
    </message>
    <message>
      <source>сек.</source>
      <translation>s</translation>
    </message>
    <message>
      <source>Запись конфигурации</source>
      <translation>Configuration write</translation>
    </message>
    <message>
      <source>Повторить</source>
      <translation>Retry</translation>
    </message>
    <message>
      <source>Закрыть</source>
      <translation>Close</translation>
    </message>
    <message>
      <source>Выставленное положение dip-переключателей Т1, Т2, Т3 запрещает запись конфигурации в прибор.
Для записи конфигурации выставите dip-переключатели Т1, Т2, Т3 в положение "OFF" и повторите операцию</source>
      <translation>The DIP switches T1, T2, T3 forbid writing the configuration to the device.
To write the configuration set the DIP switches T1, T2, T3 to "OFF" and try again</translation>
    </message>
    <message>
      <source>Выставленное положение dip-переключателей Т1, Т2, Т3 запрещает сброс до заводских настроек.
Для сброса прибора до заводских настроек выставите dip-переключатели Т1, Т2, Т3 в положение "OFF" и повторите операцию</source>
      <translation>The DIP switches T1, T2, T3 forbid the factory reset.
To reset the device to its factory settings set the DIP switches T1, T2, T3 to "OFF" and try again</translation>
    </message>
    <message>
      <source>При закрытии программы измененные параметры конфигурации будут потеряны.
Вы хотите записать их в прибор?</source>
      <translation>The changed configuration will be lost when the program closes.
Do you want to write it to the device?</translation>
    </message>
    <message>
      <source>При закрытии программы измененное расписание будет потеряно.
Вы хотите записать его в прибор?</source>
      <translation>The changed timetable will be lost when the program closes.
Do you want to write it to the device?</translation>
    </message>
    <message>
      <source>При закрытии программы измененные параметры конфигурации и расписания будут потеряны.
Вы хотите записать их в прибор?</source>
      <translation>The changed configuration and timetable will be lost when the program closes.
Do you want to write them to the device?</translation>
    </message>
    <message>
      <source>Закрытие программы</source>
      <translation>Closing the program</translation>
    </message>
    <message>
      <source>Записать и закрыть программу</source>
      <translation>Write and close the program</translation>
    </message>
    <message>
      <source>Закрыть программу без записи</source>
      <translation>Close the program without writing</translation>
    </message>
    <message>
      <source>Отмена</source>
      <translation>Cancel</translation>
    </message>
    <message>
      <source>Ошибка запуска программы</source>
      <translation>Program start error</translation>
    </message>
    <message>
      <source>Конфигуратор Grelt-Т2, возможно, был уже запущен ранее. Программа будет закрыта</source>
      <translation>Configurator Grelt-T2 may already be running. The program will close</translation>
    </message>
    <message>
      <source>Ошибка открытия БД!</source>
      <translation>Database open error!</translation>
    </message>
    <message>
      <source>Ошибка создания таблицы БД!</source>
      <translation>Database table creation error!</translation>
    </message>
    <message>
      <source>Непредвиденная ошибка БД!</source>
      <translation>Unexpected database error!</translation>
    </message>
    <message>
      <source>Ошибка БД</source>
      <translation>Database error</translation>
    </message>
    <message>
      <source>Смена языка программы</source>
      <translation>Program language change</translation>
    </message>
    <message>
      <source>Для смены языка требуется перезапустить программу.
Перезапустить программу?</source>
      <translation>The program must restart to change the language.
Restart the program?</translation>
    </message>
    <message>
      <source>Да</source>
      <translation>Yes</translation>
    </message>
    <message>
      <source>Нет</source>
      <translation>No</translation>
    </message>
    <message>
      <source>Формат даты : "ДД.ММ.ГГГГ"</source>
      <translation>Date format : "DD.MM.YYYY"</translation>
    </message>
    <message>
      <source>Формат даты : "ГГГГ-ММ-ДД"</source>
      <translation>Date format : "YYYY-MM-DD"</translation>
    </message>
    <message>
      <source>Время запроса</source>
      <translation>Request time</translation>
    </message>
    <message>
      <source>Запрос</source>
      <translation>Request</translation>
    </message>
    <message>
      <source>Время ответа</source>
      <translation>Answer time</translation>
    </message>
    <message>
      <source>Ответ</source>
      <translation>Answer</translation>
    </message>
    <message>
      <source>-----&lt;Нет ответа&gt;-----</source>
      <translation>-----&lt;No answer&gt;-----</translation>
    </message>
    <message>
      <source>Запустить</source>
      <translation>Start</translation>
    </message>
    <message>
      <source>Остановить</source>
      <translation>Stop</translation>
    </message>
    <message>
      <source>MainWindow</source>
      <translation>MainWindow</translation>
    </message>
    <message>
      <source>АШС №</source>
      <translation>Loop №</translation>
    </message>
    <message>
      <source>Порт:</source>
      <translation>Port:</translation>
    </message>
    <message>
      <source>----------</source>
      <translation>----------</translation>
    </message>
    <message>
      <source>Системное время:</source>
      <translation>System time:</translation>
    </message>
    <message>
      <source>16.08.2019 11:54:00</source>
      <translation>16.08.2019 11:54:00</translation>
    </message>
    <message>
      <source>Время прибора:</source>
      <translation>Device time:</translation>
    </message>
    <message>
      <source>Установить</source>
      <translation>Set</translation>
    </message>
    <message>
      <source>Плата управления</source>
      <translation>Control board</translation>
    </message>
    <message>
      <source>Устройство:</source>
      <translation>Device:</translation>
    </message>
    <message>
      <source>Аппаратная версия:</source>
      <translation>Hardware version:</translation>
    </message>
    <message>
      <source>Версия ПО:</source>
      <translation>Firmware version:</translation>
    </message>
    <message>
      <source>Дата производства:</source>
      <translation>Production date:</translation>
    </message>
    <message>
      <source>Серийный номер:</source>
      <translation>Serial number:</translation>
    </message>
    <message>
      <source>Время наработки прибора:</source>
      <translation>Device working time:</translation>
    </message>
    <message>
      <source>Время наработки насоса:</source>
      <translation>Pump working time:</translation>
    </message>
    <message>
      <source>Количество пусков:</source>
      <translation>Number of launches:</translation>
    </message>
    <message>
      <source>Контейнер с жидкостью</source>
      <translation>Liquid container</translation>
    </message>
    <message>
      <source>Код жидкости:</source>
      <translation>Liquid code:</translation>
    </message>
    <message>
      <source>Полный объем:</source>
      <translation>Full volume:</translation>
    </message>
    <message>
      <source>Расчетный остаток:</source>
      <translation>Estimated remainder:</translation>
    </message>
    <message>
      <source>Текущее положение DIP-переключателей</source>
      <translation>Current position of the DIP switches</translation>
    </message>
    <message>
      <source>O N</source>
      <translation>O N</translation>
    </message>
    <message>
      <source>Положение
dip-переключателей
изменилось</source>
      <translation>The position
of the DIP switches
has changed</translation>
    </message>
    <message>
      <source>T1</source>
      <translation>T1</translation>
    </message>
    <message>
      <source>T2</source>
      <translation>T2</translation>
    </message>
    <message>
      <source>T3</source>
      <translation>T3</translation>
    </message>
    <message>
      <source>TURBO</source>
      <translation>TURBO</translation>
    </message>
    <message>
      <source>ECO</source>
      <translation>ECO</translation>
    </message>
    <message>
      <source>MUTE</source>
      <translation>MUTE</translation>
    </message>
    <message>
      <source>обновить</source>
      <translation>update</translation>
    </message>
    <message>
      <source>Включен режим конфигурирования с ПК</source>
      <translation>Configuration from the PC is on</translation>
    </message>
    <message>
      <source>Конфигурирование прибора недоступно (Установите dip-переключатели "T1", "T2" и "T3" в положение "OFF")</source>
      <translation>Device configuration unavailable (set the DIP switches "T1", "T2" and "T3" to "OFF")</translation>
    </message>
    <message>
      <source>Последнее изменение конфигурации:</source>
      <translation>Last configuration change:</translation>
    </message>
    <message>
      <source>Объем помещения (1м/3м видимость):</source>
      <translation>Room volume (1m/3m visibility):</translation>
    </message>
    <message>
      <source> сек.</source>
      <translation> s</translation>
    </message>
    <message>
      <source>Режим работы оповещения:</source>
      <translation>Alarm output mode:</translation>
    </message>
    <message>
      <source>Минимальное время тревоги в ШС Start:</source>
      <translation>Minimum alarm time in the Start loop:</translation>
    </message>
    <message>
      <source>Режим работы реле 1:</source>
      <translation>Relay 1 mode:</translation>
    </message>
    <message>
      <source>Режим работы реле 2:</source>
      <translation>Relay 2 mode:</translation>
    </message>
    <message>
      <source>Расписание:</source>
      <translation>Timetable:</translation>
    </message>
    <message>
      <source>Выключено</source>
      <translation>Off</translation>
    </message>
    <message>
      <source>Turbo:</source>
      <translation>Turbo:</translation>
    </message>
    <message>
      <source>ECO:</source>
      <translation>ECO:</translation>
    </message>
    <message>
      <source>Mute:</source>
      <translation>Mute:</translation>
    </message>
    <message>
      <source>Сбросить прибор
до заводских настроек</source>
      <translation>Reset the device
to factory settings</translation>
    </message>
    <message>
      <source>Обновление ПО</source>
      <translation>Firmware update</translation>
    </message>
    <message>
      <source>Загрузка</source>
      <translation>Load</translation>
    </message>
    <message>
      <source>Выбор</source>
      <translation>Choose</translation>
    </message>
    <message>
      <source>Перечитать конфигурацию
 из прибора</source>
      <translation>Read the configuration
 from the device</translation>
    </message>
    <message>
      <source>Записать конфигурацию
 в прибор</source>
      <translation>Write the configuration
 to the device</translation>
    </message>
    <message>
      <source>Расписание автоматического пуска</source>
      <translation>Automatic launch timetable</translation>
    </message>
    <message>
      <source>№</source>
      <translation>№</translation>
    </message>
    <message>
      <source>Состояние</source>
      <translation>State</translation>
    </message>
    <message>
      <source>Начало интервала</source>
      <translation>Interval begin</translation>
    </message>
    <message>
      <source>Конец интервала</source>
      <translation>Interval end</translation>
    </message>
    <message>
      <source>Дни недели</source>
      <translation>Weekdays</translation>
    </message>
    <message>
      <source>Начало периода</source>
      <translation>Period begin</translation>
    </message>
    <message>
      <source>Конец
 периода</source>
      <translation>Period
 end</translation>
    </message>
    <message>
      <source>Добавить</source>
      <translation>Add</translation>
    </message>
    <message>
      <source>Очистить расписание</source>
      <translation>Clear the timetable</translation>
    </message>
    <message>
      <source>Перечитать расписание
 из прибора</source>
      <translation>Read the timetable
 from the device</translation>
    </message>
    <message>
      <source>Записать расписание
 в прибор</source>
      <translation>Write the timetable
 to the device</translation>
    </message>
    <message>
      <source>Примененные фильтры</source>
      <translation>Applied filters</translation>
    </message>
    <message>
      <source>Настроить</source>
      <translation>Set up</translation>
    </message>
    <message>
      <source>,,,,,</source>
      <translation>,,,,,</translation>
    </message>
    <message>
      <source>Не задано</source>
      <translation>Not set</translation>
    </message>
    <message>
      <source>Сбросить фильтры</source>
      <translation>Reset the filters</translation>
    </message>
    <message>
      <source>TextLabel</source>
      <translation>TextLabel</translation>
    </message>
    <message>
      <source>Включено отображения всех событий</source>
      <translation>All events are shown</translation>
    </message>
    <message>
      <source>Перечитать журнал
 событий из прибора</source>
      <translation>Read the event log
 from the device</translation>
    </message>
    <message>
      <source>Сохранить журнал
событий в файл</source>
      <translation>Save the event log
to a file</translation>
    </message>
    <message>
      <source>Очистить</source>
      <translation>Clear</translation>
    </message>
    <message>
      <source>Конфигурация</source>
      <translation>Configuration</translation>
    </message>
    <message>
      <source>Журнал событий</source>
      <translation>Event log</translation>
    </message>
    <message>
      <source>Логгер пакетов</source>
      <translation>Packet logger</translation>
    </message>
    <message>
      <source>Выбор языка</source>
      <translation>Language</translation>
    </message>
    <message>
      <source>Идет подключение...</source>
      <translation>Connecting...</translation>
    </message>
    <message>
      <source>Прибор подключен</source>
      <translation>Device connected</translation>
    </message>
    <message>
      <source>Ошибка времени прибора</source>
      <translation>Device time error</translation>
    </message>
    <message>
      <source>Время прибора не установлено! Установите время в прибор</source>
      <translation>The device time is not set! Set the device time</translation>
    </message>
    <message>
      <source>Прибор не отвечает</source>
      <translation>Device does not answer</translation>
    </message>
    <message>
      <source>Установка времени</source>
      <translation>Time setting</translation>
    </message>
    <message>
      <source>Время успешно установлено</source>
      <translation>Time set successfully</translation>
    </message>
    <message>
      <source>Ошибка установки времени.
Время не было установлено</source>
      <translation>Time setting error.
The time was not set</translation>
    </message>
    <message>
      <source>Конфигурация прибора</source>
      <translation>Device configuration</translation>
    </message>
    <message>
      <source>Режим конфигурирования прибора с ПК</source>
      <translation>Device configured from the PC</translation>
    </message>
    <message>
      <source>Объем помещения (1м/3м видимость): </source>
      <translation>Room volume (1m/3m visibility): </translation>
    </message>
  </context>
  <context>
    <name>QObject</name>
    <message>
      <source>м³</source>
      <translation>m³</translation>
    </message>
    <message>
      <source>Пользовательский</source>
      <translation>Custom</translation>
    </message>
    <message>
      <source>Постоянный</source>
      <translation>Continuous</translation>
    </message>
    <message>
      <source>Прерывистый (0.5 Гц)</source>
      <translation>Intermittent (0.5 Hz)</translation>
    </message>
    <message>
      <source>        ПУСК ЗАПРЕЩЕН</source>
      <translation>        LAUNCH FORBIDDEN</translation>
    </message>
    <message>
      <source>        ПУСК ЗАПРЕЩЕН
(Корректировка запрета)</source>
      <translation>        LAUNCH FORBIDDEN
(Ban correction)</translation>
    </message>
    <message>
      <source>        ПУСК РАЗРЕШЕН</source>
      <translation>        LAUNCH ALLOWED</translation>
    </message>
    <message>
      <source>Выключено</source>
      <translation>Off</translation>
    </message>
    <message>
      <source>Включено</source>
      <translation>On</translation>
    </message>
    <message>
      <source>Grelt-Т2</source>
      <translation>Grelt-T2</translation>
    </message>
    <message>
      <source>Не задан</source>
      <translation>Not set</translation>
    </message>
    <message>
      <source>мл.</source>
      <translation>ml</translation>
    </message>
    <message>
      <source>Порт проверен</source>
      <translation>Port checked</translation>
    </message>
    <message>
      <source>Не установлен!!!</source>
      <translation>Not set!!!</translation>
    </message>
    <message>
      <source>Ошибка создания порта</source>
      <translation>Port creation error</translation>
    </message>
    <message>
      <source>Ошибка открытия порта</source>
      <translation>Port open error</translation>
    </message>
    <message>
      <source>Порт не найден</source>
      <translation>Port not found</translation>
    </message>
  </context>
</TS>
