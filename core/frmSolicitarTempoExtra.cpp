/*
 * Asks for extra working time and records the request through a stored procedure. FormShow reads
 * the longest time allowed from a parameter and shows it; btnGravarClick has VerificaTempoExtra
 * check the input against that limit. An accepted time is added to the end of the working day, and
 * that moment is what the procedure receives. The window closes with result 1 only when the
 * procedure returns 1; after a refusal or an error it stays open with the text kept.
 */
#include "core/frmSolicitarTempoExtra.h"
#include "core/Operacoes.h"
#include "core/Local.h"
#include "core/ui/Tag.h"
#include "core/db/DbError.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Minutes of an "hh:mm" text; -1 when it is no time.
int minutosDe(const QString &hora)
{
    const QStringList p = hora.trimmed().split(QLatin1Char(':'));
    if (p.size() != 2)
        return -1;
    bool okH = false, okM = false;
    const int h = p[0].trimmed().toInt(&okH);
    const int m = p[1].trimmed().toInt(&okM);
    // "01:30" gives 90 and "01:75" gives -1. Hours have no upper bound here, so "30:00" gives
    // 1800.
    if (!okH || !okM || h < 0 || m < 0 || m > 59)
        return -1;
    return h * 60 + m;
}
}

TVerificacaoTempoExtra VerificaTempoExtra(const QString &hora, const QString &justificativa,
                                          const QString &horarioMaximo)
{
    // The checks run in a fixed order and stop at the first failure; Campo tells btnGravarClick
    // where to put the focus.
    if (!util::ValidaHora(hora, true))
        return {QStringLiteral("O Tempo Extra é Obrigatório"), 0};
    if (justificativa.isEmpty())
        return {QStringLiteral("A justificativa é Obrigatória"), 1};
    // Line breaks are not text: the minimum counts what the user wrote.
    QString semQuebras = justificativa;
    semQuebras.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // Spaces do count. Nineteen characters spread over three lines are still refused.
    if (semQuebras.size() < 20)
        return {QStringLiteral("A justificativa deve contér pelo menos 20 Caracteres"), 1};
    const int maximo = minutosDe(horarioMaximo);
    // A limit that is missing or no time gives -1 and refuses the request. The limit itself is
    // allowed: with "02:00" (120), "02:00" passes and "02:01" (121) does not.
    if (maximo < 0 || minutosDe(hora) > maximo)
        return {QStringLiteral("O tempo extra informado excede o máximo permitido."), 0};
    return {};
}

TfrmSolicitarTempoExtra::TfrmSolicitarTempoExtra(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmSolicitarTempoExtra"), QStringLiteral("Solicitar Tempo Extra - Expedinte"));
    auto *f = new QFormLayout;
    EdtHora = new QLineEdit(this);
    EdtHora->setObjectName(QStringLiteral("EdtHora"));
    // With the four digits filled, the hours sit at positions 0 and 1 and the minutes at 3 and 4,
    // where btnGravarClick reads them.
    EdtHora->setInputMask(QStringLiteral("99:99;_"));
    SetTag(EdtHora, op::AlterarDataAdesao);
    edtJustificativa = new QPlainTextEdit(this);
    edtJustificativa->setObjectName(QStringLiteral("edtJustificativa"));
    f->addRow(QStringLiteral("Tempo Extra(hh:mm)*"), EdtHora);
    f->addRow(QStringLiteral("Justificativa"), edtJustificativa);
    v->addLayout(f);
    lblInfor = new QLabel(this);
    lblInfor->setObjectName(QStringLiteral("lblInfor"));
    v->addWidget(lblInfor);
    // The row also stores the created buttons in btnGravar and btnCancelar.
    auto *h = new TLinhaDeBotoes(this, {{QStringLiteral("btnGravar"), QStringLiteral("Gravar"), 0, &btnGravar, [this] { btnGravarClick(); }},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(2); }}});
    // The stretch goes in front of the buttons and pushes them to the right.
    h->insertStretch(0);
    v->addLayout(h);

    // The parameters are declared once here; btnGravarClick sets their values by these same names.
    SPI.setProcName(QStringLiteral("SPItbgSolicitacaoHoraExtra"));
    SPI.addParam(QStringLiteral("idSolicitacao"), db::ParamDir::Out)
        .addParam(QStringLiteral("tempoSolicitado"))
        .addParam(QStringLiteral("idUsuarioSolicita"))
        .addParam(QStringLiteral("idFilialSolicita"))
        .addParam(QStringLiteral("dsJustificativa"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmSolicitarTempoExtra::FormShow()
{
    TfrmSimples::FormShow();
    // Read at each showing. With no value found the text is empty, and btnGravarClick tries again.
    HorarioMaximo = Local->Volte(QStringLiteral("select vlTexto from cntParametro where idParametro = 8979"),
                                 QStringLiteral("vlTexto"), QString())
                        .toString()
                        .trimmed();
    lblInfor->setText(QStringLiteral("Obs.: Limite Horário Extra permitido é de ") + HorarioMaximo +
                      QStringLiteral(" horas"));
}

void TfrmSolicitarTempoExtra::btnGravarClick()
{
    // Second chance to get the limit: while it is empty VerificaTempoExtra refuses whatever time
    // is typed.
    if (HorarioMaximo.isEmpty())
        HorarioMaximo = Local->Volte(QStringLiteral("select vlTexto from cntParametro where idParametro = 8979"),
                                     QStringLiteral("vlTexto"), QString())
                            .toString()
                            .trimmed();
    const QString justificativa = edtJustificativa->toPlainText();
    const TVerificacaoTempoExtra v = VerificaTempoExtra(EdtHora->text(), justificativa, HorarioMaximo);
    if (!v.valida()) {
        Local->MSG_OK(v.Mensagem, true);
        if (v.Campo == 0)
            EdtHora->setFocus();
        else
            edtJustificativa->setFocus();
        return;
    }
    try {
        const int horas = EdtHora->text().mid(0, 2).toInt();
        const int minutos = EdtHora->text().mid(3, 2).toInt();
        // The window stays open after a failure, so SPI may run more than once; the values of the
        // earlier attempt go first.
        SPI.clearValues();
        // The procedure gets a moment, not a duration: with the day ending at 18:00, "01:30" is
        // (60 + 30) * 60 = 5400 seconds, so 19:30 is sent.
        SPI.setParam(QStringLiteral("tempoSolicitado"),
                     Local->DataHoraFimExpediente.addSecs(qint64(horas * 60 + minutos) * 60));
        SPI.setParam(QStringLiteral("idUsuarioSolicita"), Local->idUsuario);
        SPI.setParam(QStringLiteral("idFilialSolicita"), Local->idFilialUsuario);
        SPI.setParam(QStringLiteral("dsJustificativa"), justificativa);
        SPI.execProc();
        // An execution without an exception is not enough; a Retorno other than 1 is reported as
        // an error.
        if (SPI.param(QStringLiteral("Retorno")).toInt() == 1) {
            Local->MSG_OK(QStringLiteral("SOLICITAÇÃO CADASTRADA COM SUCESSO\r"
                                         "Entre em Contato com o Gestor pro mesmo Atender a Solicitação."));
            Fecha(1);
        } else {
            Local->MSG_OK(QStringLiteral("ERRO\rOcoreu um Erro ao gravar."), true);
        }
    } catch (const db::ProcedimentoRecusado &) {
        // A refusal raised by the procedure reads the same to the user as a Retorno other than 1.
        Local->MSG_OK(QStringLiteral("ERRO\rOcoreu um Erro ao gravar."), true);
    } catch (const std::exception &) {
        // Other failures get their own text, about executing and not about saving.
        Local->MSG_OK(QStringLiteral("ERRO\rOcoreu um Erro ao Executar."), true);
    }
}
