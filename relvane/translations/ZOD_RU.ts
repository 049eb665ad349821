<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Central_Main_Widget</name>
    <message>
        <location filename="../ui/central_main_widget.ui" line="+14"/>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <location line="+22"/>
        <location filename="../ui/central_main_widget.cpp" line="+360"/>
        <source>Parameters of output</source>
        <translation>Параметры выхода</translation>
    </message>
    <message>
        <location line="+204"/>
        <location filename="../ui/central_main_widget.cpp" line="-2"/>
        <source>Available scripts</source>
        <translation>Доступные сценарии</translation>
    </message>
    <message>
        <location line="+35"/>
        <location filename="../ui/central_main_widget.cpp" line="+1"/>
        <source>Comment</source>
        <translation>Комментарий</translation>
    </message>
    <message>
        <location line="+33"/>
        <location filename="../ui/central_main_widget.cpp" line="+2"/>
        <source>Log events</source>
        <translation>Журнал событий</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="+1"/>
        <source>Packet log</source>
        <translation>Журнал пакетов</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="+38"/>
        <location filename="../ui/central_main_widget.cpp" line="+1"/>
        <location line="+480"/>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <location line="+10"/>
        <location filename="../ui/central_main_widget.cpp" line="-479"/>
        <source>Show periodic request</source>
        <translation>Показывать периодические запросы</translation>
    </message>
    <message>
        <location line="+23"/>
        <location filename="../ui/central_main_widget.cpp" line="+1"/>
        <source>More</source>
        <translation>Подробнее</translation>
    </message>
    <message>
        <location line="+7"/>
        <location filename="../ui/central_main_widget.cpp" line="+1"/>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="-152"/>
        <source>Time of request</source>
        <translation>Время запроса</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Description request</source>
        <translation>Описание запроса</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Request</source>
        <translation>Запрос</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Time of answer</source>
        <translation>Время ответа</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Description answer</source>
        <translation>Описание ответа</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Answer</source>
        <translation>Ответ</translation>
    </message>
    <message>
        <location line="+211"/>
        <source>Active scripts for</source>
        <translation>Активные сценарии для</translation>
    </message>
    <message>
        <location line="+318"/>
        <source>Count of rows in log - </source>
        <translation>Количество строк в журнале - </translation>
    </message>
    <message>
        <location line="+68"/>
        <source>No answer</source>
        <translation>Нет ответа</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Start</source>
        <translation>Начало</translation>
    </message>
</context>
<context>
    <name>DataBase</name>
    <message>
        <location filename="../data/database.cpp" line="+181"/>
        <source>The name of the log of events &quot;%1&quot; is not allowed: only letters, digits, &quot;_&quot;, &quot;-&quot; and &quot;.&quot; may be used. The program will be closed</source>
        <translation>Имя журнала событий &quot;%1&quot; недопустимо: разрешены только буквы, цифры, &quot;_&quot;, &quot;-&quot; и &quot;.&quot;. Программа будет закрыта</translation>
    </message>
    <message>
        <location filename="../data/event_log_view.cpp" line="+78"/>
        <source>ERROR reading log of events</source>
        <translation>ОШИБКА чтения журнала событий</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="+282"/>
        <source>ERROR reading log of events from file</source>
        <translation>ОШИБКА чтения журнала событий из файла</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>The log of events WAS SUCCESSFULLY written to the file</source>
        <translation>Журнал событий УСПЕШНО записан в файл</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>ERROR writting log of events to file</source>
        <translation>ОШИБКА записи журнала событий в файл</translation>
    </message>
</context>
<context>
    <name>File_Configuration</name>
    <message>
        <location filename="../config/file_configuration.cpp" line="+226"/>
        <source>Configuration not found in configuration file</source>
        <translation>Конфигурация не найдена в файле конфигурации</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Device №%1 not found in file configuration</source>
        <translation>Устройство №%1 не найдено в файле конфигурации</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Device address of №%1 not found in file configuration</source>
        <translation>Адрес устройства №%1 не найден в файле конфигурации</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Device address of №%1 is invalid in file configuration</source>
        <translation>Адрес устройства №%1 в файле конфигурации неверен</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Count of outputs of device №%1 is invalid in file configuration</source>
        <translation>Количество выходов устройства №%1 в файле конфигурации неверно</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Output #%2 of device №%1 not found in file configuration</source>
        <translation>Выход #%2 устройства №%1 не найден в файле конфигурации</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Index of output of #%2 of device №%1 is invalid in file configuration</source>
        <translation>Индекс выхода #%2 устройства №%1 в файле конфигурации неверен</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>Scripts not found in configuration file</source>
        <translation>Сценарии не найдены в файле конфигурации</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Script №%1 not found in file configuration</source>
        <translation>Сценарий №%1 не найден в файле конфигурации</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Script index of №%1 not found in file configuration</source>
        <translation>Индекс сценария №%1 не найден в файле конфигурации</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Script index of №%1 is invalid in file configuration</source>
        <translation>Индекс сценария №%1 в файле конфигурации неверен</translation>
    </message>
    <message>
        <location line="+113"/>
        <source>Unsupported protocol of file (%1)</source>
        <translation>Неподдерживаемый протокол файла (%1)</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Comment not found in configuration file</source>
        <translation>Комментарий не найден в файле конфигурации</translation>
    </message>
    <message>
        <location line="-294"/>
        <source>Count of configuration parameter errors = %1</source>
        <translation>Количество ошибок параметров конфигурации = %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Count of script parameter errors = %1</source>
        <translation>Количество ошибок параметров сценариев = %1</translation>
    </message>
    <message>
        <location line="+481"/>
        <location line="+21"/>
        <location line="+52"/>
        <source>No data found to save</source>
        <translation>Нет данных для сохранения</translation>
    </message>
    <message>
        <location line="-65"/>
        <location line="+4"/>
        <source>Error create file of configuration</source>
        <translation>Ошибка создания файла конфигурации</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Configuration file not found</source>
        <translation>Файл конфигурации не найден</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Error open file of configuration</source>
        <translation>Ошибка открытия файла конфигурации</translation>
    </message>
</context>
<context>
    <name>FormChoiceCoordinator</name>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="+81"/>
        <source>Coordinator selection</source>
        <translation>Выбор координатора</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Select</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Name of
port</source>
        <translation>Имя
порта</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Baudrate of
port</source>
        <translation>Скорость
порта</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Name of
coordinator</source>
        <translation>Имя
координатора</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serial
number</source>
        <translation>Серийный
номер</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>State</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <location line="+98"/>
        <location line="+124"/>
        <source>Connection to port...</source>
        <translation>Подключение к порту...</translation>
    </message>
    <message>
        <location line="-118"/>
        <source>checking</source>
        <translation>проверка</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+77"/>
        <location line="+88"/>
        <location line="+172"/>
        <location line="+13"/>
        <source> Disconnect </source>
        <translation> Отключить </translation>
    </message>
    <message>
        <location line="-347"/>
        <source>Load Firmware</source>
        <translation>Загрузить прошивку</translation>
    </message>
    <message>
        <location line="+94"/>
        <location line="+54"/>
        <source>Error opening the port
The port may be occupied by &apos;Vuvudizuvava Tessiva-RK&apos;</source>
        <translation>Ошибка открытия порта
Порт может быть занят программой &apos;Vuvudizuvava Tessiva-RK&apos;</translation>
    </message>
    <message>
        <location line="-53"/>
        <location line="+52"/>
        <source>Error opening the port
The port may be occupied by another program</source>
        <translation>Ошибка открытия порта
Порт может быть занят другой программой</translation>
    </message>
    <message>
        <location line="-26"/>
        <location line="+28"/>
        <source>Port not found</source>
        <translation>Порт не найден</translation>
    </message>
    <message>
        <location line="-24"/>
        <source>Search of coordinator...</source>
        <translation>Поиск координатора...</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+20"/>
        <source>Coordinator not found
Port disabled</source>
        <translation>Координатор не найден
Порт отключён</translation>
    </message>
    <message>
        <location line="-16"/>
        <source>Coordinator connected</source>
        <translation>Координатор подключён</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Coordinator was disabled (!)</source>
        <translation>Координатор отключился (!)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Port disabled</source>
        <translation>Порт отключён</translation>
    </message>
    <message>
        <location line="-65"/>
        <location line="+132"/>
        <location line="+129"/>
        <location line="+29"/>
        <source> Connect </source>
        <translation> Подключить </translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Selection file of firmware</source>
        <translation>Выбор файла прошивки</translation>
    </message>
</context>
<context>
    <name>FormWaiting</name>
    <message>
        <location filename="../ui/formwaiting.cpp" line="+32"/>
        <source>Execution of operation</source>
        <translation>Выполнение операции</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
</context>
<context>
    <name>Full_Info_About_Script</name>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="+364"/>
        <location line="+416"/>
        <location filename="../config/file_configuration.cpp" line="+18"/>
        <source>Script</source>
        <translation>Сценарий</translation>
    </message>
    <message>
        <location line="-567"/>
        <source>Deactivation</source>
        <translation>Выключение</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Activation</source>
        <translation>Включение</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pulsation (period of 2 sec.)</source>
        <translation>Мигание (период 2 с)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pulsation (period of 1 sec.)</source>
        <translation>Мигание (период 1 с)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Trigger</source>
        <translation>Триггер</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disable relay activation</source>
        <translation>Запрет включения реле</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No limit</source>
        <translation>Без ограничения</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>second</source>
        <translation>секунда</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>seconds</source>
        <translation>секунд</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+10"/>
        <location line="+1"/>
        <location line="+1"/>
        <location line="+1"/>
        <source>seconds </source>
        <translation>секунды </translation>
    </message>
    <message>
        <location line="-8"/>
        <location line="+9"/>
        <source>minutes</source>
        <translation>минут</translation>
    </message>
    <message>
        <location line="-9"/>
        <location line="+10"/>
        <location line="+1"/>
        <source>minutes </source>
        <translation>минуты </translation>
    </message>
    <message>
        <location line="-7"/>
        <source>No delay</source>
        <translation>Без задержки</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+6"/>
        <location line="+12"/>
        <source>Norm</source>
        <translation>Норма</translation>
    </message>
    <message>
        <location line="-17"/>
        <source>Alarm (fire)</source>
        <translation>Тревога (пожар)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Short</source>
        <translation>КЗ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Break</source>
        <translation>Обрыв</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+12"/>
        <source>Upper alarm</source>
        <translation>Тревога по верхнему порогу</translation>
    </message>
    <message>
        <location line="-11"/>
        <location line="+12"/>
        <source>Lower alarm</source>
        <translation>Тревога по нижнему порогу</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Detector reset</source>
        <translation>Сброс извещателя</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+11"/>
        <source>Fault</source>
        <translation>Неисправность</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>Counter &lt; Threshold 1</source>
        <translation>Счётчик &lt; Порог 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Counter &gt;= Threshold 1</source>
        <translation>Счётчик &gt;= Порог 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Counter &lt; Threshold 2</source>
        <translation>Счётчик &lt; Порог 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Counter &gt;= Threshold 2</source>
        <translation>Счётчик &gt;= Порог 2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Open</source>
        <translation>Открыт</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Closed</source>
        <translation>Закрыт</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Button 1</source>
        <translation>Кнопка 1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Button 2</source>
        <translation>Кнопка 2</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Button 3</source>
        <translation>Кнопка 3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Button 1(ALARM)</source>
        <translation>Кнопка 1(ТРЕВОГА)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Button 2(ARM)</source>
        <translation>Кнопка 2(ВЗЯТЬ)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Button 3(DISARM)</source>
        <translation>Кнопка 3(СНЯТЬ)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The case is opened</source>
        <translation>Корпус вскрыт</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Main power fault</source>
        <translation>Неисправность основного питания</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Backup power fault</source>
        <translation>Неисправность резервного питания</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disconnection</source>
        <translation>Потеря связи</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>In.&quot;S2&quot; (DNLZ) is open</source>
        <translation>Вх.&quot;S2&quot; (DNLZ) разомкнут</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>In.&quot;S1&quot; (DNLZ) is open</source>
        <translation>Вх.&quot;S1&quot; (DNLZ) разомкнут</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The case is closed</source>
        <translation>Корпус закрыт</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Main power is Norm</source>
        <translation>Основное питание в норме</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Backup power is Norm</source>
        <translation>Резервное питание в норме</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Сonnection</source>
        <translation>Связь восстановлена</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>In.&quot;S2&quot; (DNLZ) is close</source>
        <translation>Вх.&quot;S2&quot; (DNLZ) замкнут</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>In.&quot;S1&quot; (DNLZ) is close</source>
        <translation>Вх.&quot;S1&quot; (DNLZ) замкнут</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not active</source>
        <translation>Не активен</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>State of the sensor channel</source>
        <translation>Состояние канала извещателя</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>State of the Kalvor-RK channel</source>
        <translation>Состояние канала Kalvor-RK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>State of the Ambiro-RK channel</source>
        <translation>Состояние канала Ambiro-RK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>State of the Kalvor-1-RK channel</source>
        <translation>Состояние канала Kalvor-1-RK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>State of the Tallyx-RK channel</source>
        <translation>Состояние канала Tallyx-RK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>State of the Pinvel-RK vers.1 analog channel</source>
        <translation>Состояние аналогового канала Pinvel-RK вер.1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>State of the GF6-RK(mode of switcher) channel</source>
        <translation>Состояние канала GF6-RK(режим переключателя)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>State of the GF6-RK(mode of button) channel</source>
        <translation>Состояние канала GF6-RK(режим кнопки)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>State of the GZF-RK channel</source>
        <translation>Состояние канала GZF-RK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Other</source>
        <translation>Другое</translation>
    </message>
    <message>
        <location line="+264"/>
        <source>Error getting script info (Count of incomplete data = </source>
        <translation>Ошибка получения сценариев (Количество неполных данных = </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Error getting script info (Count of unknown script indexes = </source>
        <translation>Ошибка получения сценариев (Количество неизвестных индексов сценариев = </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>January</source>
        <translation>Январь</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>February</source>
        <translation>Февраль</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>March</source>
        <translation>Март</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>April</source>
        <translation>Апрель</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>May</source>
        <translation>Май</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>June</source>
        <translation>Июнь</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>July</source>
        <translation>Июль</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>August</source>
        <translation>Август</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>September</source>
        <translation>Сентябрь</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>October</source>
        <translation>Октябрь</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>November</source>
        <translation>Ноябрь</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>December</source>
        <translation>Декабрь</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&amp;#60; State of Tallyx-RK &amp;#62;</source>
        <translation>&amp;#60; Состояние Tallyx-RK &amp;#62;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;#60; State of Pinvel-RK vers.1 &amp;#62;</source>
        <translation>&amp;#60; Состояние Pinvel-RK вер.1 &amp;#62;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;#60; State of GF6-RK(Switcher) &amp;#62;</source>
        <translation>&amp;#60; Состояние GF6-RK(Переключатель) &amp;#62;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;#60; State of GF6-RK(Button) &amp;#62;</source>
        <translation>&amp;#60; Состояние GF6-RK(Кнопка) &amp;#62;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;#60; State of GZF-RK &amp;#62;</source>
        <translation>&amp;#60; Состояние GZF-RK &amp;#62;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;#60; State of Kalvor-RK &amp;#62;</source>
        <translation>&amp;#60; Состояние Kalvor-RK &amp;#62;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;#60; State of Kalvor-1-RK &amp;#62;</source>
        <translation>&amp;#60; Состояние Kalvor-1-RK &amp;#62;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;#60; State of Ambiro-RK &amp;#62;</source>
        <translation>&amp;#60; Состояние Ambiro-RK &amp;#62;</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Long press</source>
        <translation>Долгое нажатие</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Short press</source>
        <translation>Короткое нажатие</translation>
    </message>
    <message>
        <location line="+42"/>
        <location line="+143"/>
        <source>Disabled</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <location line="-137"/>
        <source>Filter by calendar</source>
        <translation>Фильтр по календарю</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Activation by calendar</source>
        <translation>Включение по календарю</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Disabled </source>
        <translation>Отключено </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Daily</source>
        <translation>Ежедневно</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>MON</source>
        <translation>ПН</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>TUE</source>
        <translation>ВТ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>WED</source>
        <translation>СР</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>THU</source>
        <translation>ЧТ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FRI</source>
        <translation>ПТ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>SAT</source>
        <translation>СБ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>SUN</source>
        <translation>ВС</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+6"/>
        <source>from</source>
        <translation>с</translation>
    </message>
    <message>
        <location line="-6"/>
        <location line="+6"/>
        <source>to</source>
        <translation>по</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Any address</source>
        <translation>Любой адрес</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>DNLZ</source>
        <translation>DNLZ</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Addresses not set</source>
        <translation>Адреса не заданы</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Any type </source>
        <translation>Любой тип </translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Tactic</source>
        <translation>Тактика</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>By event</source>
        <translation>По событию</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>By state</source>
        <translation>По состоянию</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Duration</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Activation by channel&apos;s state</source>
        <translation>Включение по состоянию канала</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Number of channel</source>
        <translation>Номер канала</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Activation by terminal&apos;s status</source>
        <translation>Включение по состоянию терминала</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Filter by terminal&apos;s addresses</source>
        <translation>Фильтр по адресам терминалов</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Filter by terminal&apos;s type</source>
        <translation>Фильтр по типу терминалов</translation>
    </message>
</context>
<context>
    <name>Loading</name>
    <message>
        <location filename="../ui/loading.cpp" line="+61"/>
        <location line="+47"/>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <location line="-51"/>
        <location line="+54"/>
        <source>Repeat</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <location line="-75"/>
        <source>Loading firmware</source>
        <translation>Загрузка прошивки</translation>
    </message>
    <message>
        <location line="+80"/>
        <source>Programming...</source>
        <translation>Программирование...</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Port&apos;s error</source>
        <translation>Ошибка порта</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Device not responding</source>
        <translation>Устройство не отвечает</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Write error</source>
        <translation>Ошибка записи</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+53"/>
        <source>Programming error</source>
        <translation>Ошибка программирования</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+26"/>
        <source>Programming aborted</source>
        <translation>Программирование прервано</translation>
    </message>
    <message>
        <location line="-25"/>
        <source>Loading firmware ABORTED by user</source>
        <translation>Загрузка прошивки ПРЕРВАНА пользователем</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>ERROR PROGRAMMING firmware</source>
        <translation>ОШИБКА ПРОГРАММИРОВАНИЯ прошивки</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+11"/>
        <location line="+6"/>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>Programming completed</source>
        <translation>Программирование завершено</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../ui/mainwindow_form.cpp" line="+80"/>
        <source>Coordinator selection</source>
        <translation>Выбор координатора</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load Firmware</source>
        <translation>Загрузить прошивку</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Device time synchronization</source>
        <translation>Синхронизация времени устройства</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load from device</source>
        <translation>Загрузить из устройства</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save to device</source>
        <translation>Записать в устройство</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <source>Load from file</source>
        <translation>Загрузить из файла</translation>
    </message>
    <message>
        <location line="-3"/>
        <location line="+4"/>
        <source>Save to file</source>
        <translation>Сохранить в файл</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Default settings</source>
        <translation>Заводские настройки</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load log event from device</source>
        <translation>Загрузить журнал событий из устройства</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Configuration</source>
        <translation>Конфигурация</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Log events</source>
        <translation>Журнал событий</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_statusbar.cpp" line="+83"/>
        <location filename="../ui/mainwindow_link.cpp" line="+163"/>
        <location line="+50"/>
        <source>Not&lt;br&gt;connected</source>
        <translation>Не&lt;br&gt;подключено</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Version:</source>
        <translation>Версия:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serial number: </source>
        <translation>Серийный номер: </translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Device time</source>
        <translation>Время устройства</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="+284"/>
        <source>Vuvudizuvava of the relay operation</source>
        <translation>Vuvudizuvava работы реле</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Editor of scripts of relay</source>
        <translation>Редактор сценариев реле</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Setting relay operation scripts for </source>
        <translation>Настройка сценариев работы реле для </translation>
    </message>
    <message>
        <location line="+92"/>
        <source>Write
to device</source>
        <translation>Записать
в устройство</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save
to file</source>
        <translation>Сохранить
в файл</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Close
program</source>
        <translation>Закрыть
программу</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Closing of the program</source>
        <translation>Закрытие программы</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Configuration has been changed.
Do you want to save your changes?</source>
        <translation>Конфигурация изменена.
Сохранить изменения?</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Close program</source>
        <translation>Закрытие программы</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_statusbar.cpp" line="+71"/>
        <source>ERROR default settings</source>
        <translation>ОШИБКА заводских настроек</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_link.cpp" line="-78"/>
        <location filename="../ui/mainwindow_device.cpp" line="+53"/>
        <source>Not supported</source>
        <translation>Не поддерживается</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_search.cpp" line="+30"/>
        <source>Search for connected terminals is in progress...</source>
        <translation>Идёт поиск подключённых терминалов...</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>User ABORTED the searching for connected devices</source>
        <translation>Пользователь ПРЕРВАЛ поиск подключённых устройств</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>Searching for connected devices completed WITH ERRORS</source>
        <translation>Поиск подключённых устройств завершён С ОШИБКАМИ</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="+58"/>
        <location line="+38"/>
        <source>Log of events of device has not changed</source>
        <translation>Журнал событий устройства не изменился</translation>
    </message>
    <message>
        <location line="-36"/>
        <location line="+94"/>
        <source>The log of events WAS SUCCESSFULLY read from device</source>
        <translation>Журнал событий УСПЕШНО прочитан из устройства</translation>
    </message>
    <message>
        <location line="-68"/>
        <source>ERROR reading info about log of events</source>
        <translation>ОШИБКА чтения сведений о журнале событий</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Reading log of events is in progress...</source>
        <translation>Идёт чтение журнала событий...</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Adding the event log to the table is in progress...</source>
        <translation>Идёт добавление журнала событий в таблицу...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>User ABORTED the reading log of events</source>
        <translation>Пользователь ПРЕРВАЛ чтение журнала событий</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>ERROR reading log of events</source>
        <translation>ОШИБКА чтения журнала событий</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The log of events was read from device WITH ERRORS</source>
        <translation>Журнал событий прочитан из устройства С ОШИБКАМИ</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_transfers.cpp" line="+91"/>
        <source>(Number of error = %1)</source>
        <translation>(Количество ошибок = %1)</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="+35"/>
        <source>The log of events was read from device, but NOT STORED in the database</source>
        <translation>Журнал событий прочитан из устройства, но НЕ СОХРАНЁН в базе данных</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Fault database</source>
        <translation>Сбой базы данных</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Fault of delete in database</source>
        <translation>Сбой удаления в базе данных</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+18"/>
        <source>Fault working with the database</source>
        <translation>Сбой работы с базой данных</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>Fault of insert in database</source>
        <translation>Сбой записи в базу данных</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Error running the program</source>
        <translation>Ошибка запуска программы</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Vuvudizuvava of the relay operation may have already been run. The program will be closed</source>
        <translation>Vuvudizuvava работы реле, возможно, уже запущена. Программа будет закрыта</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+52"/>
        <source>Error opening the database!</source>
        <translation>Ошибка открытия базы данных!</translation>
    </message>
    <message>
        <location line="-49"/>
        <source>Error creating the database!</source>
        <translation>Ошибка создания базы данных!</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+47"/>
        <source>Unknown error of database!</source>
        <translation>Неизвестная ошибка базы данных!</translation>
    </message>
    <message>
        <location line="-41"/>
        <location line="+42"/>
        <source>DataBase error</source>
        <translation>Ошибка базы данных</translation>
    </message>
    <message>
        <location line="-24"/>
        <source>Load log of events</source>
        <translation>Загрузка журнала событий</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The log of events WAS SUCCESSFULLY read from the file</source>
        <translation>Журнал событий УСПЕШНО прочитан из файла</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>ERROR reading log of events from file</source>
        <translation>ОШИБКА чтения журнала событий из файла</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Save log of events</source>
        <translation>Сохранение журнала событий</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_device.cpp" line="+12"/>
        <source>SUN</source>
        <translation>ВС</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>MON</source>
        <translation>ПН</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>TUE</source>
        <translation>ВТ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>WED</source>
        <translation>СР</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>THU</source>
        <translation>ЧТ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>FRI</source>
        <translation>ПТ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>SAT</source>
        <translation>СБ</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Selection file of firmware</source>
        <translation>Выбор файла прошивки</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+2"/>
        <location line="+6"/>
        <location line="+2"/>
        <source>Firmware file error</source>
        <translation>Ошибка файла прошивки</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>File opening error </source>
        <translation>Ошибка открытия файла </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The firmware file %1 contains an not enought data</source>
        <translation>Файл прошивки %1 содержит недостаточно данных</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_files.cpp" line="+38"/>
        <source>Save configuration</source>
        <translation>Сохранение конфигурации</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>ERROR writting configuration to file</source>
        <translation>ОШИБКА записи конфигурации в файл</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>The configuration WAS SUCCESSFULLY written to the file</source>
        <translation>Конфигурация УСПЕШНО записана в файл</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Load configuration</source>
        <translation>Загрузка конфигурации</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>ERROR read configuration from file</source>
        <translation>ОШИБКА чтения конфигурации из файла</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>The configuration WAS SUCCESSFULLY read from the file</source>
        <translation>Конфигурация УСПЕШНО прочитана из файла</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>ERROR read factory file</source>
        <translation>ОШИБКА чтения файла заводских настроек</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_transfers.cpp" line="+51"/>
        <source>Reading configuration of outputs and
scripts of work of executive terminals is in progress...</source>
        <translation>Идёт чтение конфигурации выходов и
сценариев работы исполнительных терминалов...</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>User ABORTED the reading of the configuration and scripts</source>
        <translation>Пользователь ПРЕРВАЛ чтение конфигурации и сценариев</translation>
    </message>
    <message>
        <location line="+29"/>
        <location line="+255"/>
        <source>The configuration and scripts was read from device WITH ERRORS</source>
        <translation>Конфигурация и сценарии прочитаны из устройства С ОШИБКАМИ</translation>
    </message>
    <message>
        <location line="-214"/>
        <source>Reading names outputs and scripts of work of
executive terminals is in progress...</source>
        <translation>Идёт чтение названий выходов и сценариев работы
исполнительных терминалов...</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>User ABORTED the reading of the names outputs and scripts</source>
        <translation>Пользователь ПРЕРВАЛ чтение названий выходов и сценариев</translation>
    </message>
    <message>
        <location line="+29"/>
        <location line="+170"/>
        <source>The names outputs and scripts was read from device WITH ERRORS</source>
        <translation>Названия выходов и сценариев прочитаны из устройства С ОШИБКАМИ</translation>
    </message>
    <message>
        <location line="-117"/>
        <source>Writing configuration of outputs and
scripts of work of executive terminals is in progress...</source>
        <translation>Идёт запись конфигурации выходов и
сценариев работы исполнительных терминалов...</translation>
    </message>
    <message>
        <location line="+21"/>
        <location line="+105"/>
        <source>The configuration and scripts was written to device WITH ERRORS</source>
        <translation>Конфигурация и сценарии записаны в устройство С ОШИБКАМИ</translation>
    </message>
    <message>
        <location line="-71"/>
        <source>Writing names of outputs and scripts of
executive terminals is in progress...</source>
        <translation>Идёт запись названий выходов и сценариев
исполнительных терминалов...</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+62"/>
        <source>The names outputs and scripts was written from device WITH ERRORS</source>
        <translation>Названия выходов и сценариев записаны в устройство С ОШИБКАМИ</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../data/database.cpp" line="-419"/>
        <source>Number</source>
        <translation>Номер</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Days * 10000 + minutes</source>
        <translation>Дни * 10000 + минуты</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Date in days</source>
        <translation>Дата в днях</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Time in minutes</source>
        <translation>Время в минутах</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Class</source>
        <translation>Класс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Characteristic</source>
        <translation>Характеристика</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Address of terminal</source>
        <translation>Адрес терминала</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Number of channel</source>
        <translation>Номер канала</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Code of event</source>
        <translation>Код события</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Signal, dB</source>
        <translation>Сигнал, дБ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Noise, dB</source>
        <translation>Шум, дБ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Event</source>
        <translation>Событие</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Source of event</source>
        <translation>Источник события</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Details</source>
        <translation>Подробности</translation>
    </message>
    <message>
        <location filename="../data/device_frames.cpp" line="+139"/>
        <source>Initial state:</source>
        <translation>Исходное состояние:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Return to initial state:</source>
        <translation>Возврат в исходное состояние:</translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="+277"/>
        <location line="+115"/>
        <source>Executive device</source>
        <translation>Исполнительное устройство</translation>
    </message>
    <message>
        <location line="-106"/>
        <location line="+108"/>
        <location line="+145"/>
        <source>Output</source>
        <translation>Выход</translation>
    </message>
    <message>
        <location line="-223"/>
        <source>DNLZ-RK-R</source>
        <translation>DNLZ-RK-R</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tessiva K-7T</source>
        <translation>Tessiva K-7T</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Coordinator with relay</source>
        <translation>Координатор с реле</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>Internal relay</source>
        <translation>Встроенное реле</translation>
    </message>
    <message>
        <location line="+144"/>
        <source>Error loading scripts for non-existent output</source>
        <translation>Ошибка загрузки сценариев для несуществующего выхода</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Error getting output configuration (Count of incomplete data = </source>
        <translation>Ошибка получения конфигурации выходов (Количество неполных данных = </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Error getting output configuration (Count of unknown device addresses = </source>
        <translation>Ошибка получения конфигурации выходов (Количество неизвестных адресов устройств = </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Error getting output configuration (Count of unknown channel numbers = </source>
        <translation>Ошибка получения конфигурации выходов (Количество неизвестных номеров каналов = </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="+17"/>
        <source>RTR mode is enabled</source>
        <translation>Режим РТР включён</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>RTR mode is disabled</source>
        <translation>Режим РТР выключен</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+9"/>
        <source>Case of terminal is opened</source>
        <translation>Корпус терминала вскрыт</translation>
    </message>
    <message>
        <location line="-8"/>
        <location line="+9"/>
        <source>Case of terminal is closed</source>
        <translation>Корпус терминала закрыт</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>Binding mode is enabled</source>
        <translation>Режим привязки включён</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Binding mode is disabled</source>
        <translation>Режим привязки выключен</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 2 DNLZ is opened</source>
        <translation>Вход 2 DNLZ разомкнут</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Input 2 DNLZ is closed</source>
        <translation>Вход 2 DNLZ замкнут</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 1 DNLZ is opened</source>
        <translation>Вход 1 DNLZ разомкнут</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Input 1 DNLZ is closed</source>
        <translation>Вход 1 DNLZ замкнут</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Main power fault</source>
        <translation>Неисправность основного питания</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Restored main power</source>
        <translation>Основное питание восстановлено</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Backup power fault</source>
        <translation>Неисправность резервного питания</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Restored backup power</source>
        <translation>Резервное питание восстановлено</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Disconnection</source>
        <translation>Потеря связи</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Сonnection</source>
        <translation>Связь восстановлена</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Detectivity fault / special power fault</source>
        <translation>Неисправность обнаружения / спецпитания</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Restored detectivity</source>
        <translation>Обнаружение восстановлено</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Fatal error</source>
        <translation>Критическая ошибка</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Light indication is enabled</source>
        <translation>Световая индикация включена</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Light indication is disabled</source>
        <translation>Световая индикация выключена</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Recognition ON</source>
        <translation>Распознавание ВКЛ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Recognition OFF</source>
        <translation>Распознавание ВЫКЛ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sound indication is enabled</source>
        <translation>Звуковая индикация включена</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sound indication is disabled</source>
        <translation>Звуковая индикация выключена</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sound indication ON</source>
        <translation>Звук ВКЛ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sound indication OFF</source>
        <translation>Звук ВЫКЛ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Encryption ON</source>
        <translation>Шифрование ВКЛ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Encryption OFF</source>
        <translation>Шифрование ВЫКЛ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Security ON</source>
        <translation>Охрана ВКЛ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Security OFF</source>
        <translation>Охрана ВЫКЛ</translation>
    </message>
    <message>
        <location line="+178"/>
        <source>Incorrect time</source>
        <translation>Неверное время</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Incorrect date</source>
        <translation>Неверная дата</translation>
    </message>
    <message>
        <location line="+93"/>
        <source>Turning on the DNLZ</source>
        <translation>Включение DNLZ</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Turning on the terminal</source>
        <translation>Включение терминала</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+259"/>
        <location line="+4"/>
        <source>channel</source>
        <translation>канал</translation>
    </message>
    <message>
        <location line="-246"/>
        <source>Unknown event</source>
        <translation>Неизвестное событие</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>RTR mode is enabled </source>
        <translation>Режим РТР включён </translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+14"/>
        <source>Case of terminal is opened </source>
        <translation>Корпус терминала вскрыт </translation>
    </message>
    <message>
        <location line="-13"/>
        <source>Binding mode is enabled </source>
        <translation>Режим привязки включён </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Inputs DNLZ 1 and 2 is opened </source>
        <translation>Входы 1 и 2 DNLZ разомкнуты </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Input 2 DNLZ is opened </source>
        <translation>Вход 2 DNLZ разомкнут </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Input 1 DNLZ is opened </source>
        <translation>Вход 1 DNLZ разомкнут </translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Main power fault </source>
        <translation>Неисправность основного питания </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Backup power fault </source>
        <translation>Неисправность резервного питания </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Disconnection </source>
        <translation>Потеря связи </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Detectivity fault / special power fault </source>
        <translation>Неисправность обнаружения / спецпитания </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fatal error </source>
        <translation>Критическая ошибка </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Light indication is enabled </source>
        <translation>Световая индикация включена </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Recognition ON </source>
        <translation>Распознавание ВКЛ </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sound indication is enabled </source>
        <translation>Звуковая индикация включена </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sound indication ON </source>
        <translation>Звук ВКЛ </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Encryption OFF </source>
        <translation>Шифрование ВЫКЛ </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Security ON </source>
        <translation>Охрана ВКЛ </translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+63"/>
        <source>Norm</source>
        <translation>Норма</translation>
    </message>
    <message>
        <location line="-61"/>
        <source>Alarm (fire)</source>
        <translation>Тревога (пожар)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Alarm (fire) </source>
        <translation>Тревога (пожар) </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Short</source>
        <translation>КЗ</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+65"/>
        <source>Break</source>
        <translation>Обрыв</translation>
    </message>
    <message>
        <location line="-65"/>
        <source>Break </source>
        <translation>Обрыв </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>OFF</source>
        <translation>ВЫКЛ</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ON</source>
        <translation>ВКЛ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ON </source>
        <translation>ВКЛ </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>0.5 Hz</source>
        <translation>0,5 Гц</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>0.5 Hz </source>
        <translation>0,5 Гц </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>1 Hz</source>
        <translation>1 Гц</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>1 Hz </source>
        <translation>1 Гц </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>2 Hz</source>
        <translation>2 Гц</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>2 Hz </source>
        <translation>2 Гц </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>4 Hz</source>
        <translation>4 Гц</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>4 Hz </source>
        <translation>4 Гц </translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Reset pressed buttons</source>
        <translation>Сброс нажатых кнопок</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pressing %1</source>
        <translation>Нажатие %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+140"/>
        <source>Pressed %1</source>
        <translation>Нажаты %1</translation>
    </message>
    <message>
        <location line="-137"/>
        <source> button</source>
        <translation> кнопка</translation>
    </message>
    <message>
        <location line="+0"/>
        <source> button </source>
        <translation> кнопка </translation>
    </message>
    <message>
        <location line="+3"/>
        <source> buttons </source>
        <translation> кнопки </translation>
    </message>
    <message>
        <location line="+2"/>
        <source> buttons</source>
        <translation> кнопки</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Counter above thresholds 1 and 2</source>
        <translation>Счётчик выше порогов 1 и 2</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+149"/>
        <source>Counter above threshold 1</source>
        <translation>Счётчик выше порога 1</translation>
    </message>
    <message>
        <location line="-147"/>
        <location line="+151"/>
        <source>Counter above threshold 2</source>
        <translation>Счётчик выше порога 2</translation>
    </message>
    <message>
        <location line="-142"/>
        <source>High level alarm</source>
        <translation>Тревога по высокому уровню</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Low level alarm</source>
        <translation>Тревога по низкому уровню</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Detector reset</source>
        <translation>Сброс извещателя</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Detector power fault</source>
        <translation>Неисправность питания извещателя</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ground short</source>
        <translation>Замыкание на землю</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Channel short</source>
        <translation>КЗ канала</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Data invalid</source>
        <translation>Неверные данные</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Temperature outside</source>
        <translation>Температура вне диапазона</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Unknown class of channel</source>
        <translation>Неизвестный класс канала</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+102"/>
        <source>No changes</source>
        <translation>Без изменений</translation>
    </message>
    <message>
        <location line="-58"/>
        <location line="+2"/>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Long pressing </source>
        <translation>Долгое нажатие </translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Short pressing </source>
        <translation>Короткое нажатие </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>button 1(Alarm)</source>
        <translation>кнопка 1(Тревога)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>button 2(Arm)</source>
        <translation>кнопка 2(Взять)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>button 3(Disarm)</source>
        <translation>кнопка 3(Снять)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>button 4(test)</source>
        <translation>кнопка 4(тест)</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Counter below threshold 1</source>
        <translation>Счётчик ниже порога 1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Counter below threshold 2</source>
        <translation>Счётчик ниже порога 2</translation>
    </message>
</context>
<context>
    <name>Script_Widget</name>
    <message>
        <location filename="../scripts/script_widget.ui" line="+8"/>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>StateTerminal</source>
        <translation>СостояниеТерминала</translation>
    </message>
    <message>
        <location line="+49"/>
        <location line="+9"/>
        <location line="+208"/>
        <location line="+878"/>
        <location line="+8"/>
        <location line="+8"/>
        <location line="+8"/>
        <location line="+16"/>
        <location line="+8"/>
        <location line="+8"/>
        <location line="+8"/>
        <location line="+16"/>
        <location line="+250"/>
        <location line="+8"/>
        <location line="+8"/>
        <location line="+8"/>
        <location line="+16"/>
        <location line="+8"/>
        <location line="+8"/>
        <location line="+8"/>
        <location line="+132"/>
        <location line="+19"/>
        <location line="+26"/>
        <location line="+26"/>
        <location line="+90"/>
        <location line="+8"/>
        <location line="+8"/>
        <source>0x</source>
        <translation>0x</translation>
    </message>
    <message>
        <location line="-1741"/>
        <source>StateChannel</source>
        <translation>СостояниеКанала</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Button 1 </source>
        <translation>Кнопка 1 </translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+6"/>
        <source>CheckBox</source>
        <translation>Флажок</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+7"/>
        <location line="+28"/>
        <location line="+7"/>
        <location line="+22"/>
        <location line="+7"/>
        <location line="+1066"/>
        <location line="+6"/>
        <source>RadioButton</source>
        <translation>Переключатель</translation>
    </message>
    <message>
        <location line="-1009"/>
        <source>Number:</source>
        <translation>Номер:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>DopParameter</source>
        <translation>ДопПараметр</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>DateTime</source>
        <translation>ДатаВремя</translation>
    </message>
    <message>
        <location line="+34"/>
        <location line="+8"/>
        <location line="+732"/>
        <location line="+17"/>
        <location line="+19"/>
        <location line="+39"/>
        <location line="+17"/>
        <source>TextLabel</source>
        <translation>Надпись</translation>
    </message>
    <message>
        <location line="-790"/>
        <location line="+13"/>
        <location line="+33"/>
        <location line="+13"/>
        <source>H:mm</source>
        <translation>H:mm</translation>
    </message>
    <message>
        <location line="+283"/>
        <source>111</source>
        <translation>111</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>222</source>
        <translation>222</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>333</source>
        <translation>333</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>444</source>
        <translation>444</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>555</source>
        <translation>555</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>666</source>
        <translation>666</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>777</source>
        <translation>777</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Начало:</source>
        <translation>Начало:</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Конец:</source>
        <translation>Конец:</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>День недели:</source>
        <translation>День недели:</translation>
    </message>
    <message>
        <location line="+192"/>
        <source>Filter address</source>
        <translation>Фильтр адресов</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>1-32:</source>
        <translation>1-32:</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>33-64:</source>
        <translation>33-64:</translation>
    </message>
    <message>
        <location line="+95"/>
        <source>Filter type</source>
        <translation>Фильтр типа</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>class</source>
        <translation>класс</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>version</source>
        <translation>версия</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>type</source>
        <translation>тип</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>characteristic</source>
        <translation>характеристика</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>always</source>
        <translation>всегда</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>sound</source>
        <translation>звук</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>ext power</source>
        <translation>внеш. питание</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>battery</source>
        <translation>батарея</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget_form.cpp" line="+340"/>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tactics</source>
        <translation>Тактика</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>By state</source>
        <translation>По состоянию</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>By event</source>
        <translation>По событию</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Duration</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>С h a n n e l &apos; s  s t a t e</source>
        <translation>С о с т о я н и е  к а н а л а</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Short press</source>
        <translation>Короткое нажатие</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Long press</source>
        <translation>Долгое нажатие</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Number of channel</source>
        <translation>Номер канала</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>T e r m i n a l &apos; s  s t a t e</source>
        <translation>С о с т о я н и е  т е р м и н а л а</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A d v a n c e d  s e t t i n g s</source>
        <translation>Д о п о л н и т е л ь н о</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>С a l e n d a r</source>
        <translation>К а л е н д а р ь</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start</source>
        <translation>Начало</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MON</source>
        <translation>ПН</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TUE</source>
        <translation>ВТ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>WED</source>
        <translation>СР</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>THU</source>
        <translation>ЧТ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FRI</source>
        <translation>ПТ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SAT</source>
        <translation>СБ</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SUN</source>
        <translation>ВС</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>T e r m i n a l &apos; s  a d d r e s s e s</source>
        <translation>А д р е с а  т е р м и н а л о в</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>T e r m i n a l &apos; s  t y p e</source>
        <translation>Т и п  т е р м и н а л о в</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Class</source>
        <translation>Класс</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Characteristic</source>
        <translation>Характеристика</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Always connected</source>
        <translation>Всегда на связи</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sound</source>
        <translation>Звук</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ext. power</source>
        <translation>Внеш. питание</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Battery</source>
        <translation>Батарея</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="+266"/>
        <source>Parameters of script</source>
        <translation>Параметры сценария</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget_form.cpp" line="-84"/>
        <source>DNLZ</source>
        <translation type="unfinished">DNLZ</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>&lt;Other type&gt;</source>
        <translation>&lt;Другой тип&gt;</translation>
    </message>
</context>
<context>
    <name>Transmitter</name>
    <message>
        <location filename="../link/transmitter.cpp" line="+385"/>
        <source>Error shared memory. Program will be close.</source>
        <translation>Ошибка общей памяти. Программа будет закрыта.</translation>
    </message>
</context>
<context>
    <name>Tree_Devices_Widget</name>
    <message>
        <location filename="../ui/tree_devices_widget.ui" line="+14"/>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <location filename="../ui/tree_devices_widget.cpp" line="+132"/>
        <source>List of executive terminals</source>
        <translation>Список исполнительных терминалов</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>ON</source>
        <translation>ВКЛ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>OFF</source>
        <translation>ВЫКЛ</translation>
    </message>
</context>
</TS>
