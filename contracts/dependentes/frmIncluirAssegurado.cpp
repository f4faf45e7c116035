/*
 * Lets the user pick one person, of a contract or of a sale, complete that person's data and save
 * it together with the insured mark. FormShow fills m_candidatos and the combo box in step; a
 * change of selection copies the chosen candidate into the edits, and btnGravarClick checks the
 * edits before grava writes them in one TAcao. Setting idVenda above 0 switches both the query and
 * the procedures used for saving, so idVenda or idContrato has to be set before the form is shown
 * and left alone until it closes.
 */
#include "contracts/dependentes/frmIncluirAssegurado.h"
#include "contracts/dependentes/Membros.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/util/FormatosBR.h"
#include "core/util/Validadores.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/LinhaDoForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmIncluirAssegurado::TfrmIncluirAssegurado(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Inclusão Segurado"));
    setObjectName(QStringLiteral("frmIncluirAssegurado"));
    FechaComEsc = true;
    auto *f = new QFormLayout(this);
    // The six text rows differ only in object name and label, so the shared arguments stay in one
    // place.
    auto edit = [this, f](const char *nome, const QString &rotulo) {
        return NaLinhaDoForm<QLineEdit>(f, rotulo, this, nome);
    };
    cbbSegurado = NaLinhaDoForm<QComboBox>(f, QStringLiteral("Segurado"), this, "cbbSegurado");
    edtNome = edit("edtNome", QStringLiteral("Nome*"));
    edtRG = edit("edtRG", QStringLiteral("RG*"));
    edtCPF = edit("edtCPF", QStringLiteral("CPF*"));
    edtNascimento = edit("edtNascimento", QStringLiteral("Data Nascimento*"));
    edtTelefones = edit("edtTelefones", QStringLiteral("Telefones"));
    edtCelular = edit("edtCelular", QStringLiteral("Celular Contato"));
    // Each button hands over the address of its member pointer along with its handler. Cancel
    // passes 2 to Fecha, where a successful save passes 1.
    auto *b = new TLinhaDeBotoes(this, {{QStringLiteral("btnGravar"), QStringLiteral("Gravar"), 0, &btnGravar, [this] { btnGravarClick(); }},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(2); }}});
    // The stretch at position 0 takes the spare width, which pushes both buttons to the far end of
    // the row.
    b->insertStretch(0);
    f->addRow(b);
    // Connected last because the handler writes to all six edits, which must exist by then.
    connect(cbbSegurado, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TfrmIncluirAssegurado::cbbSeguradoChange);
}

void TfrmIncluirAssegurado::FormShow()
{
    // The candidates are loaded here and not in the constructor, because the ids are public fields
    // that are still 0 at construction.
    TfrmSimples::FormShow();
    MontaCandidatos();
}

void TfrmIncluirAssegurado::MontaCandidatos()
{
    // idVenda wins when both ids are set: with idVenda 7 and idContrato 3 the sale query runs with
    // :id = 7.
    const bool venda = idVenda > 0;
    // Both queries give the same columns, so one loop reads either; in a union the names come from
    // the first select, and the second must keep its column order. 'T' marks the holder and 'D' a
    // dependant. In a sale, dependants already insured or excluded drop out, while the holder's
    // row is not filtered. In a contract, the holder must be a natural person, and coalesce makes
    // a person without a tbgPessoaFisica row count as not yet insured.
    auto q = db::NovaQuery(
        venda ? QStringLiteral("select * from ("
                               " select V.idVenda as idChave, 'T' as nmTipo, V.nmCliente as nmPessoa, V.dtNascimento, V.cdRG,"
                               "        V.cdCPF, V.cdTelefones as cdTelefone, V.dsFoneSMS as cdFoneSms"
                               "   from comVenda V where V.idVenda = :id"
                               " union all"
                               " select D.idDependenteVenda, 'D', D.nmDependente, D.dtNascimento, D.cdRG, D.cdCPF, D.cdTelefones,"
                               "        D.cdFoneSMS from comDependenteVenda D"
                               "  where D.idVenda = :id and not D.flAsseguradoG36 and not D.flExcluido) X order by nmPessoa")
              : QStringLiteral("select * from ("
                               " select P.idPessoa as idChave, 'T' as nmTipo, P.nmPessoa, P.dtNascimento, P.cdRG, P.cdCPF,"
                               "        P.cdTelefones as cdTelefone, P.cdFoneSMS as cdFoneSms"
                               "   from cntContrato C join vwPessoa P on P.idPessoa = C.idPessoa"
                               "   left join tbgPessoaFisica F on F.idPessoa = P.idPessoa"
                               "  where C.idContrato = :id and P.flPessoaFisica and not coalesce(F.flAsseguradoG36, false)"
                               " union all"
                               " select P.idPessoa, 'D', P.nmPessoa, P.dtNascimento, P.cdRG, P.cdCPF, P.cdTelefones, P.cdFoneSMS"
                               "   from cntDependente D join vwPessoa P on P.idPessoa = D.idPessoa"
                               "   left join tbgPessoaFisica F on F.idPessoa = P.idPessoa"
                               "  where D.idContrato = :id and not coalesce(F.flAsseguradoG36, false)) X order by nmPessoa"),
        nullptr, {{QStringLiteral("id"), venda ? idVenda : idContrato}});
    m_candidatos.clear();
    // clear and addItem move the current index, which would run cbbSeguradoChange while the list
    // is half built, so signals stay blocked until the end.
    cbbSegurado->blockSignals(true);
    cbbSegurado->clear();
    // The prompt takes entry 0, so combo entry n belongs to m_candidatos[n - 1]; every reader of
    // the index subtracts 1.
    cbbSegurado->addItem(QStringLiteral("--SELECIONE O(A) ASSEGURADO(A)"));
    for (q->first(); !q->eof(); q->next()) {
        auto t = [&q](const char *c) { return q->fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
        Candidato c;
        c.idChave = q->fieldByName(QStringLiteral("idChave")).asInteger();
        c.nmTipo = t("nmTipo");
        c.nmPessoa = t("nmPessoa");
        // A null or unreadable date gives an invalid QDate and so an empty edit, which the user
        // must fill before saving.
        const QDate d = q->fieldByName(QStringLiteral("dtNascimento")).value().toDate();
        c.dtNascimento = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        c.cdRG = t("cdRG");
        c.cdCPF = t("cdCPF");
        c.cdTelefone = t("cdTelefone");
        c.cdFoneSms = t("cdFoneSms");
        // List and combo grow in the same pass and in query order; sorting or filtering just one
        // of them would attach the wrong person to an entry.
        m_candidatos << c;
        cbbSegurado->addItem(c.nmPessoa);
    }
    cbbSegurado->setCurrentIndex(0);
    cbbSegurado->blockSignals(false);
    // Called by hand because the blocked signals did not reach it; with the prompt selected it
    // empties the edits.
    cbbSeguradoChange();
}

void TfrmIncluirAssegurado::cbbSeguradoChange()
{
    // Entry 1 gives index 0, the first candidate. The prompt gives -1 and an empty combo -2; both
    // fall back to a blank Candidato, which clears the edits left by an earlier choice.
    const int i = cbbSegurado->currentIndex() - 1;
    const Candidato c = i >= 0 && i < m_candidatos.size() ? m_candidatos[i] : Candidato{};
    edtNome->setText(c.nmPessoa);
    edtRG->setText(c.cdRG);
    edtCPF->setText(c.cdCPF);
    edtNascimento->setText(c.dtNascimento);
    edtTelefones->setText(c.cdTelefone);
    edtCelular->setText(c.cdFoneSms);
}

// Checks run in a fixed order and stop at the first failure, with the focus on the field
// concerned. Nothing is written until all of them pass.
void TfrmIncluirAssegurado::btnGravarClick()
{
    // It returns void, so "return falha(...)" shows the message and leaves the method in one
    // statement.
    auto falha = [](const QString &texto, bool erro, QWidget *campo) {
        Local->MSG_OK(texto, erro);
        if (campo)
            campo->setFocus();
    };
    const int i = cbbSegurado->currentIndex() - 1;
    if (i < 0 || i >= m_candidatos.size())
        return falha(QStringLiteral("Defina o Assegurado!"), true, cbbSegurado);
    if (edtNome->text().trimmed().isEmpty())
        return falha(QStringLiteral("ATENÇÃO! O Nome é obrigatório!"), false, edtNome);
    if (edtRG->text().trimmed().isEmpty())
        return falha(QStringLiteral("ATENÇÃO! O RG é obrigatório!"), false, edtRG);
    const QDate nascimento = formatos::lerData(edtNascimento->text());
    // Both the text check and the parsed date must hold, so the age below is computed from a valid
    // date.
    if (!util::ValidaData(edtNascimento->text(), true) || !nascimento.isValid())
        return falha(QStringLiteral("ATENÇÃO! A data de nascimento é inválida!"), false, edtNascimento);
    // Age is counted up to the server's date, not this computer's clock. Someone aged exactly 18
    // passes; 17 is refused.
    if (util::CalcularIdade(QDateTime(nascimento, QTime(0, 0)), Local->dtServidor.date()) < 18)
        return falha(QStringLiteral("ATENÇÃO! A Idade Não pode Ser Menor que 18 Anos!"), false, edtNascimento);
    // The check works on the form RetornaNumeros gives, which is the same form grava stores.
    const QString cpf = util::RetornaNumeros(edtCPF->text());
    if (cpf.isEmpty())
        return falha(QStringLiteral("ATENÇÃO! o CPF é Obrigatório!"), false, edtCPF);
    if (!util::ValidaCPF(cpf))
        return falha(QStringLiteral("ATENÇÃO! o CPF é inválido!"), false, edtCPF);
    // A failed save leaves the form open with the typed data in place, so the user can try again.
    try {
        grava(m_candidatos[i]);
    } catch (const std::exception &) {
        return falha(QStringLiteral("Erro Ao Atualizar"), true, edtNome);
    }
    Local->MSG_OK(QStringLiteral("Dados Salvo com Sucesso!"));
    Fecha(1);
}

// Takes only the key and the type from the candidate; the data comes from the edits, as the user
// may have corrected them. It relies on the checks made by btnGravarClick and reports failure by
// exception.
void TfrmIncluirAssegurado::grava(const Candidato &c)
{
    const QString cpf = util::RetornaNumeros(edtCPF->text());
    // The mobile number goes through RetornaNumeros, while edtTelefones is passed on as typed
    // apart from TextoOuNulo.
    const QString celular = util::RetornaNumeros(edtCelular->text());
    const QDateTime nascimento(formatos::lerData(edtNascimento->text()), QTime(0, 0));
    const QString nome = edtNome->text().trimmed();
    // A null value that stands in for the out parameter Retorno in each call below.
    const QVariant retorno;
    // The person's data, the contract's mark and the event stand or fall together.
    TAcao::Executa([&](TAcao &a) {
        // The meaning of idChave follows the mode used by MontaCandidatos: a sale or a sale's
        // dependant here, a person in the other branch.
        if (idVenda > 0) {
            // A sale keeps its holder's data in its own row, so for type 'T' the key is the sale's
            // id, while a dependant has a row and key of its own.
            if (c.nmTipo == QLatin1String("D"))
                a.proc(QStringLiteral("SPUcomDependenteVenda_DadosAssegurado"),
                       {{QStringLiteral("idDependenteVenda"), c.idChave}, {QStringLiteral("nmDependente"), nome},
                        {QStringLiteral("cdRG"), membros::TextoOuNulo(edtRG->text())}, {QStringLiteral("cdCPF"), cpf},
                        {QStringLiteral("dtNascimento"), nascimento},
                        {QStringLiteral("cdTelefones"), membros::TextoOuNulo(edtTelefones->text())},
                        {QStringLiteral("cdFoneSMS"), membros::TextoOuNulo(celular)}, {QStringLiteral("flAssegurado"), true},
                        {QStringLiteral("Retorno"), retorno, db::ParamDir::Out}});
            else
                a.proc(QStringLiteral("SPUcomVenda_DadosAssegurado"),
                       {{QStringLiteral("idVenda"), c.idChave}, {QStringLiteral("nmCliente"), nome},
                        {QStringLiteral("dtNascimento"), nascimento},
                        {QStringLiteral("cdRG"), membros::TextoOuNulo(edtRG->text())}, {QStringLiteral("cdCPF"), cpf},
                        {QStringLiteral("cdTelefones"), membros::TextoOuNulo(edtTelefones->text())},
                        {QStringLiteral("dsFoneSMS"), membros::TextoOuNulo(celular)}, {QStringLiteral("flAssegurado"), true},
                        {QStringLiteral("Retorno"), retorno, db::ParamDir::Out}});
        } else {
            // In a contract, holder and dependants are all persons keyed by idPessoa, so one
            // procedure serves both and nmTipo is not consulted.
            a.proc(QStringLiteral("SPUtbgPessoaFisica_DadosAssegurado"),
                   {{QStringLiteral("idPessoa"), c.idChave}, {QStringLiteral("nmPessoa"), nome},
                    {QStringLiteral("nmLogin"), Local->nmLogin}, {QStringLiteral("dtNascimento"), nascimento},
                    {QStringLiteral("cdCPF"), cpf}, {QStringLiteral("cdRG"), membros::TextoOuNulo(edtRG->text())},
                    {QStringLiteral("cdTelefones"), membros::TextoOuNulo(edtTelefones->text())},
                    {QStringLiteral("cdFoneSMS"), membros::TextoOuNulo(celular)}, {QStringLiteral("flAssegurado"), true},
                    {QStringLiteral("Retorno"), retorno, db::ParamDir::Out}});
            // The contract gets its own mark besides the person's. At most the first 20 characters
            // of the login go to this procedure.
            a.proc(QStringLiteral("SPUcntContrato_AsseguradoG36"),
                   {{QStringLiteral("idContrato"), idContrato}, {QStringLiteral("nmLogin"), Local->nmLogin.left(20)},
                    {QStringLiteral("flNaoExibeNoRelatorioG36"), false},
                    {QStringLiteral("Retorno"), retorno, db::ParamDir::Out}});
            // Uses the name as edited, not the one loaded: after a correction to "Ana Lima" the
            // event reads "INCLUSÃO SEGURADO G36: Ana Lima".
            membros::EventoAlteracao(idContrato, QStringLiteral("INCLUSÃO SEGURADO G36: ") + nome);
        }
    });
}
