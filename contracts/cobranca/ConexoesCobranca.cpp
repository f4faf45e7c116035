/*
 * Ties the contract window's buttons, the F6 key and its page changes to the billing actions, and
 * runs the dialogue around each one. A handler gathers the contract or the ticked invoices, lets
 * the functions of CobrancaContrato decide, and shows the refusal or the result through Local.
 * Actions that change invoices then refresh the invoice page. Nothing is kept here between clicks:
 * each handler works from the window it is given. The receipt is prepared in a separate function,
 * so that it can be built without the button.
 */
#include "contracts/cobranca/ConexoesCobranca.h"

#include "billing/faturas/Faturas.h"
#include "billing/recorrencia/RecorrenciaCartao.h"
#include "contracts/cobranca/CobrancaContrato.h"
#include "contracts/cobranca/frmEscolherReferencias.h"
#include "contracts/cobranca/frmEscolherServicosDaFatura.h"
#include "contracts/cobranca/frmHistoricoCobranca.h"
#include "contracts/cobranca/frmHistoricoFaturaAdm.h"
#include "contracts/cobranca/ReenvioTelemedicina.h"
#include "contracts/parceiros/Telemedicina.h"
#include "contracts/email/frmEnvioEmail.h"
#include "contracts/contrato/JanelaContrato.h"
#include "core/Local.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/util/Validadores.h"
#include "core/ui/PecasDialogo.h"

#include <QBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace cobranca;
using contrato::BotaoJanela;
using contrato::JanelaContrato;
using contrato::PaginaJanela;

namespace {

// The contract on screen as the billing actions read it: the stored contract with the billing
// street and number shown on the window.
ContratoCobranca contratoDaJanela(JanelaContrato *frm)
{
    // The window wins only where it holds something: a street id above zero, a number that is not
    // empty. With street 0 and number "120" on screen, the stored street stays and the number
    // becomes "120"; a blank number falls back to the stored one.
    const contrato::ContratoNaJanela j = frm->Mostrado();
    ContratoCobranca c = LeContrato(j.idContrato);
    if (j.idLogradouroCobra > 0)
        c.idLogradouroCobra = j.idLogradouroCobra;
    if (!j.nnEnderecoCobra.isEmpty())
        c.nnEnderecoCobra = j.nnEnderecoCobra;
    return c;
}

// The list supplies nothing but ids; dates, amounts and document numbers are read again from the
// database, so the handlers do not depend on what the rows showed when they were filled. A window
// without a list gives the same empty result as no ticked row.
QList<FaturaMarcada> marcadas(JanelaContrato *frm)
{
    QTreeWidget *l = ListaDeFaturas(frm);
    return l ? LeFaturas(ui::ChavesMarcadasLsv(l)) : QList<FaturaMarcada>();
}

void atualizaFaturas(JanelaContrato *frm) { frm->AtualizaPagina(PaginaJanela::Faturas); }

// ---------------------------------------------------------------------------------------- launch

void lancaFaturas(JanelaContrato *frm)
{
    // `pode` opens the launch and `restrito` narrows every later step: the refusal rules, the
    // months proposed, a read-only month dialog, a restricted service dialog and the last argument
    // of GeraFaturas.
    const DireitoLancamento d = DireitoDeLancar(Local->Sessao());
    if (!d.pode) {
        Local->MSG_OK(QStringLiteral("Usuário sem permissão para lançar faturas!"));
        return;
    }
    const ContratoCobranca c = contratoDaJanela(frm);
    const QString recusa = RecusaLancamento(c, d.restrito);
    if (!recusa.isEmpty()) {
        Local->MSG_OK(recusa, true);
        return;
    }
    const QDate hoje = Local->DataServidor().date();
    TfrmEscolherReferencias meses(frm->Widget());
    // Writes straight into the dialog's two dates, so it has to come before exec. The adhesion
    // date goes in as the text on screen, not as the stored date.
    MesesPropostos(c, d.restrito, frm->Mostrado().dtAdesao, hoje, meses.DataInicio, meses.DataFim);
    if (d.restrito)
        meses.SomenteLeitura();
    // Leaving this dialog or the next one ends the launch with nothing written, because the
    // invoices are generated only after both were accepted.
    if (meses.exec() != 1)
        return;
    const QString ini = meses.RefInicial(), fim = meses.RefFinal();
    TfrmEscolherServicosDaFatura servicos(frm->Widget());
    servicos.idContrato = c.idContrato;
    if (d.restrito)
        servicos.Restringe();
    if (servicos.exec() != 1)
        return;
    billing::TFaturas faturas(Local->Sessao());
    // Both limits are first days of a month: "03/2027" to "05/2027" becomes 01/03/2027 to
    // 01/05/2027. The checks further down take the same two "mm/yyyy" texts but reach to the last
    // day of the final month.
    const billing::ResultadoGeracao r = faturas.GeraFaturas(
        c.idContrato, billing::tfMensalidade, QDate::fromString(QStringLiteral("01/") + ini, QStringLiteral("dd/MM/yyyy")),
        QDate::fromString(QStringLiteral("01/") + fim, QStringLiteral("dd/MM/yyyy")), AposUltimaPaga(c.idFilial, Local->Sessao()),
        servicos.ServicosMarcados(), servicos.rdbLancarComValorAntigo->isChecked(),
        servicos.rdbLancarComValorNovo->isChecked(), !d.restrito);
    if (!r.ok) {
        Local->MSG_OK(QStringLiteral("Não foi possível gerar as faturas do contrato."), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Faturas lançadas com sucesso!"));
    // Every check runs before anything is cancelled.
    const bool boletos = ConfereBoletosDoPeriodo(c, ini, fim);
    // Each result goes into its own variable, so a failed boleto check does not keep the other two
    // channels from being checked.
    const bool debitos = ConfereDebitosDoPeriodo(c, ini, fim);
    const bool recorrencias = ConfereRecorrenciasDoPeriodo(c, ini, fim);
    // A false check means the channel no longer matches the launched invoices, so what it holds
    // for the period is cancelled. The contract's flag governs only the warning: a contract with
    // flGeraBoleto off still goes through the cancellation, without a message. Debits and
    // recurrences follow the same pattern.
    if (!boletos) {
        CancelaBoletosDoPeriodo(c, ini, fim);
        if (c.flGeraBoleto)
            Local->MSG_OK(QStringLiteral("Se mudou o valor, confira os boletos, caso necessário, gera os boletos novamente!"));
    }
    if (!debitos) {
        CancelaDebitosDoPeriodo(c, ini, fim);
        if (c.flGeraDebito)
            Local->MSG_OK(QStringLiteral("Se mudou o valor, o débito automático deve ser cancelado e gerado novamente!"));
    }
    if (!recorrencias) {
        CancelaRecorrenciasDoPeriodo(c, ini, fim);
        if (c.flGeraRecorrencia)
            Local->MSG_OK(QStringLiteral("Se mudou o valor, a recorrência deve ser cancelada e gerada novamente!"));
    }
    // The list is refreshed before the card recurrence is tried, so the new invoices and any
    // cancellations already show if that last step fails.
    atualizaFaturas(frm);
    // The invoices are already launched at this point. The separate catch tells the user that only
    // the recurrence failed, where the button's general handler would show the bare error text.
    try {
        GeraRecorrenciaCartaoAdesao(c);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: Não foi possível gerar a Recorrência do contrato! ")
                          + QString::fromStdString(e.what()).trimmed(),
                      true);
    }
}

// ---------------------------------------------------------------------------------------- channels

void geraBoletos(JanelaContrato *frm)
{
    // Both checks belong to the window; when either returns false the action ends here without a
    // message of its own.
    if (!frm->VerificaCEP() || !frm->VerificaCPF_CNPJ())
        return;
    const ContratoCobranca c = contratoDaJanela(frm);
    if (c.idFilial <= 0) {
        Local->MSG_OK(QStringLiteral("É necessário definir a Filial deste contrato para gerar boletos bancários."), true);
        return;
    }
    const QList<FaturaMarcada> f = marcadas(frm);
    // The branch's bank is the default. It changes only when the user has the right, answers yes
    // and confirms a number from 0 to 999; cancelling the input box leaves the default in place
    // and the action goes on.
    int banco = c.idBancoContratoFilial;
    if (Local->TemPermissao(OpForcarBancoBoleto) && Local->MSG_SIM_NAO(QStringLiteral("Deseja forçar o idBanco para o boleto?")) == mrYes) {
        bool ok = false;
        const int escolhido = QInputDialog::getInt(frm->Widget(), QStringLiteral("Banco do Boleto"), QStringLiteral("Informe o idBanco desejado: "),
                                                   banco, 0, 999, 1, &ok);
        if (ok)
            banco = escolhido;
    }
    // Must follow the choice of bank, since the refusal is judged for the bank that will really be
    // used.
    const QString recusa = RecusaGerarBoletos(f, banco, Local->DataServidor());
    if (!recusa.isEmpty()) {
        Local->MSG_OK(recusa, true);
        return;
    }
    // Failures are counted per invoice, so a run can end half done: with three ticked and one
    // refused, two boletos exist. The list is therefore refreshed whatever the outcome, and one
    // failure is enough to show the message as an error.
    const ResultadoBoletos r = GeraBoletos(c, f, banco);
    atualizaFaturas(frm);
    Local->MSG_OK(r.Mensagem(), !r.falhas.isEmpty());
}

// Cancels what the marked invoices carry (their boletos or their debits): refused with `recusa` when no
// marked invoice carries one (`documento`: its number), else success and the list again when any was.
void cancelaDasMarcadas(JanelaContrato *frm, QString FaturaMarcada::*documento, int (*cancela)(const QList<FaturaMarcada> &),
                        const QString &recusa)
{
    // `documento` picks the field to test, so one routine serves both channels. With nothing
    // ticked none_of is true and the refusal appears. The whole selection goes to `cancela`, which
    // skips the invoices that have nothing to cancel.
    const QList<FaturaMarcada> f = marcadas(frm);
    if (std::none_of(f.begin(), f.end(), [documento](const FaturaMarcada &x) { return !(x.*documento).isEmpty(); })) {
        Local->MSG_OK(recusa, true);
        return;
    }
    if (cancela(f) > 0) {
        Local->MSG_OK(QStringLiteral("Operação realizada com sucesso!"));
        atualizaFaturas(frm);
    }
}

void cancelaBoletos(JanelaContrato *frm)
{
    cancelaDasMarcadas(frm, &FaturaMarcada::nnNossoNumero, CancelaBoletos,
                       QStringLiteral("ERRO: Selecione os boletos que serão cancelados."));
}

// The debit account acts as the mark of a debit here: a ticked invoice with an empty ContaDebito
// does not count as having one.
void cancelaDebitos(JanelaContrato *frm)
{
    cancelaDasMarcadas(frm, &FaturaMarcada::ContaDebito, CancelaDebitos,
                       QStringLiteral("ERRO: Selecione os Débitos que serão cancelados."));
}

// Works in two steps: the card mark of the ticked rows shows whether there is anything to cancel,
// then the ids of all of them, marked or not, are used to find the recurrence. A click cancels at
// most one, the first active one found, even if the ticked invoices belong to several.
void cancelaRecorrencia(JanelaContrato *frm)
{
    const QList<FaturaMarcada> f = marcadas(frm);
    QList<int> ids;
    bool comCartao = false;
    for (const FaturaMarcada &x : f) {
        ids << x.idFatura;
        comCartao = comCartao || !x.cdCartao.isEmpty();
    }
    if (!comCartao) {
        Local->MSG_OK(QStringLiteral("Pagamento em recorrência não encontrado!"), true);
        return;
    }
    // Empty means success. A message from the cancellation, an exception and a recurrence that was
    // not found all end up in this text, so the test below is the single place that tells failure
    // from success.
    QString msg;
    const int id = RecorrenciaDasFaturas(ids);
    if (id > 0) {
        if (Local->MSG_SIM_NAO(PerguntaCancelaRecorrencia(id)) != mrYes)
            return;
        try {
            billing::CancelaRecorrenciaCartao(id, msg);
        } catch (const std::exception &e) {
            msg = QStringLiteral("ERRO: ") + QString::fromStdString(e.what()).trimmed();
        }
    } else {
        msg = QStringLiteral("Erro. Pagamento em recorrência não encontrado!");
    }
    if (!msg.isEmpty()) {
        Local->MSG_OK(msg, true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Recorrência cancelada com sucesso!"));
    atualizaFaturas(frm);
}

// ---------------------------------------------------------------------------------------- adhesion

void faturaAdesao(JanelaContrato *frm, QAbstractButton *btn)
{
    // Disabled before anything else, so that a second click cannot start another adhesion invoice
    // while this one is under way. A refusal enables it again; success hides it.
    btn->setEnabled(false);
    const ContratoCobranca c = contratoDaJanela(frm);
    // The invoice falls due on the server date itself, and `false` leaves the migration fee out.
    const ResultadoAdesao r = LancaFaturaAdesao(c, false, Local->dtServidor.date(), Local->dtServidor,
                                                Local->idFilialUsuario);
    if (!r.ok) {
        Local->MSG_OK(r.erro, true);
        btn->setEnabled(true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Fatura de adesão lançada com sucesso!\nApós o pagamento da mesma, as demais faturas poderão"
                                 " ser lançadas."));
    btn->setVisible(false);
    atualizaFaturas(frm);
}

// ---------------------------------------------------------------------------------------- receipt, links

void recibo(JanelaContrato *frm)
{
    QTreeWidget *l = ListaDeFaturas(frm);
    const DadosRecibo d = MontaRecibo(marcadas(frm));
    if (!d.erro.isEmpty()) {
        // The wording picks the style of the box: a refusal starting with "Você" is shown as an
        // error, others as plain notices. Changing the first word of a message in MontaRecibo
        // changes how it appears here.
        Local->MSG_OK(d.erro, d.erro.startsWith(QLatin1String("Você")));
        if (l)
            l->setFocus();
        return;
    }
    report::Report r;
    PreparaRecibo(r, frm->Mostrado().idContrato, d.cdRefPagas, d.idFaturas);
    r.preview(frm->Widget());
}

// The audit trail of the ticked invoices, just below and right of the window's origin.
void historicoFatura(JanelaContrato *frm)
{
    // Takes the ids directly from the list instead of through LeFaturas, which drops ids that are
    // no invoice. A ticked invoice that has since been removed can thus still be looked up in the
    // trail.
    QTreeWidget *l = ListaDeFaturas(frm);
    const QList<int> ids = l ? ui::ChavesMarcadasLsv(l) : QList<int>();
    if (ids.isEmpty()) {
        Local->MSG_OK(QStringLiteral("ERRO: Selecione a fatura que será consultada."), true);
        return;
    }
    QStringList t;
    for (int id : ids)
        t << QString::number(id);
    TfrmHistoricoFaturaAdm d(frm->Widget());
    d.idFaturas = t.join(QStringLiteral(", "));
    d.lblCodigo->setText(QStringLiteral("Contrato: ") + frm->Mostrado().cdContrato);
    d.move(frm->Widget()->mapToGlobal(QPoint(15, 15)));
    d.exec();
}

void linkBoletos(JanelaContrato *frm)
{
    // One ticked invoice with a boleto is enough to go on; the ids of all ticked invoices are then
    // handed to the e-mail window.
    const QList<FaturaMarcada> f = marcadas(frm);
    if (std::none_of(f.begin(), f.end(), [](const FaturaMarcada &x) { return !x.nnNossoNumero.isEmpty(); })) {
        Local->MSG_OK(QStringLiteral("ERRO: Selecione os boletos que serão Gerado o Link."), true);
        return;
    }
    QList<int> ids;
    for (const FaturaMarcada &x : f)
        ids << x.idFatura;
    const ContratoCobranca c = contratoDaJanela(frm);
    TfrmEnvioEmail::Abre(frm->Widget(), c.cdContrato, ids, frm->Mostrado().emailTitular, QStringLiteral("Contrato: ") + c.cdContrato,
                         QStringLiteral("Titular: ") + c.nmPessoa);
}

void linkPagamentos(JanelaContrato *frm)
{
    // Needs no ticked invoice, as the link is for the contract. The CPF on screen goes first, and
    // the stored document is used when that field is empty.
    const ContratoCobranca c = contratoDaJanela(frm);
    const contrato::ContratoNaJanela j = frm->Mostrado();
    TfrmEnvioEmailContrato::Abre(frm->Widget(), c.cdContrato, true, j.cdCPF.isEmpty() ? c.cdCPFCNPJ : j.cdCPF, false,
                                 j.emailTitular, QStringLiteral("Contrato: ") + c.cdContrato,
                                 QStringLiteral("Titular: ") + c.nmPessoa);
}

} // namespace

namespace cobranca {

QTreeWidget *ListaDeFaturas(JanelaContrato *janela)
{
    return janela->ListaDeFaturas();
}

void PreparaRecibo(report::Report &r, int idContrato, const QString &cdRefPagas, const QString &idFaturas)
{
    // The text is turned into numbers and back, so only integers reach the array: "12, 15" becomes
    // {12,15}. A piece that is no number becomes 0, and an empty text gives {}, for which the sum
    // below is zero.
    QList<int> ids;
    for (const QString &p : idFaturas.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << p.trimmed().toInt();
    QStringList t;
    for (int id : ids)
        t << QString::number(id);
    const QString arr = QStringLiteral("{%1}").arg(t.join(QLatin1Char(',')));
    db::Query total;
    // The contract is part of the condition too, so an id belonging to another contract adds
    // nothing to the total.
    total.setSQL(QStringLiteral("select coalesce(sum(vlPago), 0) as vl from cntFatura where idContrato = :c"
                                " and idFatura = any (cast(:ids as integer[]))"));
    total.bind(QStringLiteral("c"), idContrato).bind(QStringLiteral("ids"), arr);
    total.open();
    const util::Dinheiro vl = util::Dinheiro::deVariant(total.value(QStringLiteral("vl")));
    auto *q = new db::Query;
    // The contract's branch is required, while street, company, logo and person are left joins, so
    // a missing one leaves blanks instead of removing the row. The coalesce calls in the address
    // matter because one null would turn the whole concatenation null. The amount, its wording and
    // the references are bound as columns, so the report reads everything from one dataset.
    q->setSQL(QStringLiteral(
        "select trim(coalesce(E.nmLogradouro, '')) || ', ' || trim(coalesce(FI.nnEndereco, '')) || ' - '"
        "       || trim(coalesce(E.nmBairro, '')) as dsEndereco, E.nmCidadeUF, FI.cdTelefones,"
        " formatarCNPJ(coalesce(EM.cdCNPJ, FI.cdCNPJ)) as cdCNPJ, IM.imagem2, coalesce(EM.nmRazaoSocial, EM.nmEmpresa) as nmRazaoSocial,"
        " EM.nmPlano, P.nmPessoa, case when P.flPessoaFisica then formatarCPF(P.cdCPF) else formatarCNPJ(P.cdCNPJ) end as cdCPFCNPJ,"
        " case when P.flPessoaFisica then 'CPF' else 'CNPJ' end as Tipo, to_char(current_date, 'DD/MM/YYYY') as dtAtual,"
        " :vlPago as vlPago, :extenso as vlPorExtenso, :refs as cdRefPagas, C.cdContrato"
        " from cntContrato C"
        " join tbgFilial FI on FI.idFilial = C.idFilial"
        " left join vwEndereco E on E.idLogradouro = FI.idLogradouro"
        " left join tbgEmpresa EM on EM.idEmpresa = FI.idEmpresa"
        " left join tbgImagem IM on IM.idImagem = EM.idImagemLogomarca"
        " left join vwPessoa P on P.idPessoa = C.idPessoa"
        " where C.idContrato = :c limit 1"));
    q->bind(QStringLiteral("c"), idContrato)
        .bind(QStringLiteral("vlPago"), vl.formatado())
        .bind(QStringLiteral("extenso"), util::valorPorExtenso(vl))
        .bind(QStringLiteral("refs"), cdRefPagas);
    q->open();
    // The query lives as long as the report that reads it.
    QObject::connect(&r, &QObject::destroyed, [q] { delete q; });
    // The query is already tied to the report at this point, so it is still released with `r` when
    // this throws. For the receipt button, the catch in `acao` shows the text.
    if (!r.load(QStringLiteral("ReciboDePagamento")))
        throw std::runtime_error(r.errorString().toStdString());
    r.setDataset(QStringLiteral("Recibo"), q);
    r.setVariable(QStringLiteral("Aplicacao"), QStringLiteral("%1 - Versão %2").arg(Local->nmSistema, Local->Versao));
    r.setVariable(QStringLiteral("Copyright"), Local->Copyright);
    r.setVariable(QStringLiteral("Usuario"), Local->Nome);
}

} // namespace cobranca

// The pages must exist with their own buttons before this runs. A second call would connect every
// handler again, and one click would then launch or cancel twice.
void ConectaCobrancaDoContrato(JanelaContrato *frm)
{
    QWidget *janela = frm->Widget();
    QWidget *pf = frm->Pagina(PaginaJanela::Faturas);
    // Buttons the pages do not carry are added to them here, on their layout.
    auto novoBotao = [](QWidget *pagina, const char *nome, const QString &texto) {
        auto *b = Nomeado<QPushButton>(pagina, nome, texto);
        auto *l = qobject_cast<QBoxLayout *>(pagina->layout());
        if (!l)
            l = new QVBoxLayout(pagina);
        // Position 0 puts each new button above the earlier ones, so the invoice page shows the
        // payment link first, then the boleto link, then the launch button.
        l->insertWidget(0, b, 0, Qt::AlignLeft);
        return b;
    };
    QPushButton *lancar = novoBotao(pf, "btnLancarFaturas", QStringLiteral("Lançar Faturas (F6)"));
    QPushButton *link = novoBotao(pf, "btnLink", QStringLiteral("Gerar Link Boletos"));
    QPushButton *linkPag = novoBotao(pf, "btnLinkPagamentos", QStringLiteral("Gerar Link Pagamentos"));
    QAbstractButton *adesao = frm->Botao(BotaoJanela::FaturaAdesao);
    if (!adesao)
        adesao = novoBotao(frm->Pagina(PaginaJanela::Servicos), "btnFaturaAdesao", QStringLiteral("Fatura Adesão"));

    // Buttons the window does not have are skipped. The handler runs inside a try because an
    // exception must not escape from a slot into Qt's event loop. `janela` as context ends the
    // connection when the window is destroyed.
    auto acao = [frm, janela](QAbstractButton *b, void (*f)(JanelaContrato *)) {
        if (!b)
            return;
        QObject::connect(b, &QAbstractButton::clicked, janela, [frm, f] {
            try {
                f(frm);
            } catch (const std::exception &e) {
                Local->MSG_OK(QString::fromStdString(e.what()).trimmed(), true);
            }
        });
    };
    acao(lancar, lancaFaturas);
    acao(frm->Botao(BotaoJanela::GerarBoletos), geraBoletos);
    acao(frm->Botao(BotaoJanela::CancelarBoletos), cancelaBoletos);
    acao(frm->Botao(BotaoJanela::CancelaDebitoAutomatico), cancelaDebitos);
    acao(frm->Botao(BotaoJanela::CancelaRecorrencia), cancelaRecorrencia);
    acao(link, linkBoletos);
    acao(linkPag, linkPagamentos);
    acao(frm->Botao(BotaoJanela::Recibo), recibo);
    acao(frm->Botao(BotaoJanela::HistoricoFatura), historicoFatura);
    // Connected apart from the others because its handler also takes the button, which the
    // function type accepted by `acao` has no room for.
    QObject::connect(adesao, &QAbstractButton::clicked, janela, [frm, adesao] { faturaAdesao(frm, adesao); });

    // F6 launches while the invoice page is in front.
    auto *f6 = new QShortcut(QKeySequence(Qt::Key_F6), janela);
    // The key works only while the focus is in this window or one of its children. It goes through
    // the button's click, so a disabled button also blocks F6 and errors are handled in the same
    // place.
    f6->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f6, &QShortcut::activated, janela, [frm, lancar] {
        if (frm->PaginaAtual() == PaginaJanela::Faturas && lancar->isEnabled())
            lancar->click();
    });

    // The collection-history page.
    QWidget *ph = frm->Pagina(PaginaJanela::HistoricoCobranca);
    auto *lh = qobject_cast<QBoxLayout *>(ph->layout());
    if (!lh)
        lh = new QVBoxLayout(ph);
    lh->addWidget(new QLabel(QStringLiteral("Histórico de Cobrança"), ph));
    auto *lvHistoricoCobranca = new QTreeWidget(ph);
    lvHistoricoCobranca->setObjectName(QStringLiteral("lvHistoricoCobranca"));
    lvHistoricoCobranca->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Histórico"), QStringLiteral("Dt. Agendado"),
                                          QStringLiteral("Usuário"), QStringLiteral("Nome do Usuário")});
    lvHistoricoCobranca->setRootIsDecorated(false);
    auto *incluir = new QPushButton(QStringLiteral("Incl&uir"), ph);
    incluir->setObjectName(QStringLiteral("btnIncluirHistoricoCobranca"));
    lh->addWidget(lvHistoricoCobranca, 1);
    lh->addWidget(incluir, 0, Qt::AlignLeft);
    // The contract is read at the click, not when the window is wired, so the entry goes to the
    // one then on screen. The list is filled again however the dialog was closed.
    QObject::connect(incluir, &QPushButton::clicked, janela, [frm, lvHistoricoCobranca] {
        const int idContrato = frm->Mostrado().idContrato;
        TfrmEditaHistoricoCobranca d(frm->Widget());
        d.idContrato = idContrato;
        d.exec();
        MontaHistoricoCobranca(lvHistoricoCobranca, frm->Mostrado().idContrato);
    });

    // "Reenviar Clientes" of the telemedicine box, on the page that carries it.
    if (QAbstractButton *reenviar = frm->Botao(BotaoJanela::ReenviarTelemedicina)) {
        // The right is tested again at each page change, with the button itself as the owner of
        // the callback.
        frm->AoMudarPagina(reenviar, [reenviar](PaginaJanela) { reenviar->setEnabled(Local->TemPermissao(109000254)); });
        QObject::connect(reenviar, &QAbstractButton::clicked, janela, [frm] {
            try {
                parceiros::TTelemedicina t(parceiros::ConfigTelemedicina::lerIni(Local->Ini.get()));
                bool erro = false;
                const QString msg = ReenviaClientesTelemedicina(frm->Mostrado().idContrato, t, erro);
                // An empty text means no token was obtained; the client has already shown that
                // error, so a second box is avoided.
                if (!msg.isEmpty())
                    Local->MSG_OK(msg, erro);
            } catch (const std::exception &e) {
                Local->MSG_OK(QString::fromStdString(e.what()).trimmed(), true);
            }
        });
    }

    // Rights and what each page shows when brought to front.
    frm->AoMudarPagina(janela, [frm, lancar, incluir, lvHistoricoCobranca](PaginaJanela atual) {
        const DireitoLancamento d = DireitoDeLancar(Local->Sessao());
        lancar->setEnabled(d.pode);
        incluir->setEnabled(Local->TemPermissao(OpIncluirHistoricoCobranca));
        try {
            if (atual == PaginaJanela::HistoricoCobranca) {
                MontaHistoricoCobranca(lvHistoricoCobranca, frm->Mostrado().idContrato);
            }
        } catch (const std::exception &e) {
            Local->MSG_OK(QString::fromStdString(e.what()).trimmed(), true);
        }
    });
}
