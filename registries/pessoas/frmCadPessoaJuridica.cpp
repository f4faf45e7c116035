/*
 * Lists, searches and edits companies on top of TfrmCad_SP, leaving the SQL, the validation and
 * the writing to TPessoaJuridica. MontaQry fills the shared QRY, SetFields copies its current row
 * into the edits, and Dados gathers the edits back into the record that tbtGravaClick validates
 * and SetInsert or SetUpdate writes. ChaveID links these steps: it comes from the loaded row or
 * from an insert, and it selects what is read by key, updated or deleted.
 */
#include "registries/pessoas/frmCadPessoaJuridica.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"
#include "core/db/BuscaPorChaves.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadPessoaJuridica);

TfrmCadPessoaJuridica::TfrmCadPessoaJuridica(QWidget *parent) : TfrmCad_SP(parent)
{
    AplicaMetadados(this);
    AdicionaColunaGrade(QStringLiteral("nmPessoa"), QStringLiteral("Nome Fantasia"), 220);
    AdicionaColunaGrade(QStringLiteral("nmRazaoSocial"), QStringLiteral("Razão Social"), 220);
    AdicionaColunaGrade(QStringLiteral("cdCNPJ"), QStringLiteral("CNPJ"), 100);
    AdicionaColunaGrade(QStringLiteral("cdTelefones"), QStringLiteral("Telefones"), 150);
    DefineTabela(QStringLiteral("tbgPessoa"), QStringLiteral("idPessoa"));
    BaseExecutaProcs = false;   // the company is written by TPessoaJuridica
    BaseAbreQry = false;   // MontaQry opens the list to format the CNPJ of the rows read
    cmbLocalizaPor->addItems({QStringLiteral("Nome Fantasia"), QStringLiteral("Razão Social"), QStringLiteral("CNPJ")});
    auto *f = new QFormLayout(tbsDados);
    auto edit = [&](const char *nome, int max) {
        auto *e = new QLineEdit(tbsDados);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(max);
        return e;
    };
    EdtNmPessoa = edit("EdtNmPessoa", 50);
    EdtcdCNPJ = edit("EdtcdCNPJ", 32767);
    // The mask keeps its punctuation in text(), even when nothing is typed, so readers of this
    // edit reduce it to digits first.
    EdtcdCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    EdtNmRazaoSocial = edit("EdtNmRazaoSocial", 70);
    EdtCdTelefones = edit("EdtCdTelefones", 200);
    EdtDsEmail = edit("EdtDsEmail", 70);
    f->addRow(QStringLiteral("Nome Fantasia"), EdtNmPessoa);
    f->addRow(QStringLiteral("CNPJ"), EdtcdCNPJ);
    f->addRow(QStringLiteral("Razão Social"), EdtNmRazaoSocial);
    f->addRow(QStringLiteral("Telefones"), EdtCdTelefones);
    f->addRow(QStringLiteral("E-mail"), EdtDsEmail);
    auto *area = new QGroupBox(QStringLiteral("Área Cliente"), tbsDados);
    auto *fa = new QFormLayout(area);
    edtEmailResponsavel = edit("edtEmailResponsavel", 70);
    edtSenha = edit("edtSenha", 100);
    edtSenha->setEchoMode(QLineEdit::Password);
    fa->addRow(QStringLiteral("E-mail Responsável"), edtEmailResponsavel);
    fa->addRow(QStringLiteral("Senha"), edtSenha);
    f->addRow(area);
    // Qt sends editingFinished only while the mask is satisfied, so the check runs on a complete
    // CNPJ.
    connect(EdtcdCNPJ, &QLineEdit::editingFinished, this, &TfrmCadPessoaJuridica::EdtcdCNPJExit);
}

// An opener that set Inclui lands directly in a new record; the base must have shown the window
// first.
void TfrmCadPessoaJuridica::FormShow()
{
    TfrmCad_SP::FormShow();
    if (Inclui)
        tbtIncluiClick();
}

void TfrmCadPessoaJuridica::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.close();
    QRY.clearParams();
    // Operations i and u, a request to fill the fields, or LocalizaID narrow the query to ChaveID;
    // otherwise the list is open or follows the search.
    const bool porChave = op == TOperacao::i || op == TOperacao::u || PreencherCampos || LocalizaID;
    const int item = cmbLocalizaPor->currentIndex();
    QRY.setSQL(TPessoaJuridica::SQLLista(porChave, op == TOperacao::l, item));
    if (porChave) {
        QRY.bind(QStringLiteral("id"), ChaveID);
        // Good for one opening only: the next MontaQry returns to the usual list unless the caller
        // sets it again.
        LocalizaID = false;
    }
    // Same condition as the second argument of SQLLista, so the search parameters are bound only
    // when the SQL was asked for them.
    if (op == TOperacao::l)
        TPessoaJuridica::BindBusca(QRY, item, EdtTextoLocaliza->text());
    QRY.open();
    TPessoaJuridica::FormataLista(QRY);
}

void TfrmCadPessoaJuridica::btnLocalizaClick()
{
    TfrmCad_SP::btnLocalizaClick();
    // Item 0 is "Nome Fantasia" in the order given to addItems; only that search rewrites the
    // count label, and only if the base left the query open.
    if (cmbLocalizaPor->currentIndex() == 0 && QRY.active())
        lblQtdResultado->setText(db::busca::textoQuantidade(QRY.recordCount()));
}

TDadosPessoaJuridica TfrmCadPessoaJuridica::Dados() const
{
    TDadosPessoaJuridica d;
    d.nmPessoa = EdtNmPessoa->text();
    // Punctuation is dropped here: "12.345.678/0001-95" becomes "12345678000195".
    d.cdCNPJ = util::RetornaNumeros(EdtcdCNPJ->text());
    d.nmRazaoSocial = EdtNmRazaoSocial->text();
    d.cdTelefones = EdtCdTelefones->text();
    d.dsEmail = EdtDsEmail->text();
    d.dsEmailResponsavel = edtEmailResponsavel->text();
    d.SenhaDigitada = edtSenha->text();
    // Under operation i the mark left by the last loaded row is ignored, so a new company does not
    // inherit it.
    d.flSenhaGravada = GetOp() != TOperacao::i && flSenhaGravada;
    return d;
}

// Key 0 stands for a company not yet stored; the key returned is kept so that a later read by key
// finds the new row.
void TfrmCadPessoaJuridica::SetInsert() { ChaveID = TPessoaJuridica::Grava(Dados(), 0, Local->Nome); }

void TfrmCadPessoaJuridica::SetUpdate() { TPessoaJuridica::Grava(Dados(), ChaveID, Local->Nome); }

void TfrmCadPessoaJuridica::SetDelete()
{
    TPessoaJuridica::DeclaraDelete(SPD);
    SPD.setParam(QStringLiteral("idPessoa"), ChaveID);
    SPD.execProc();
}

// With no current row the edits and ChaveID keep their previous contents.
void TfrmCadPessoaJuridica::SetFields()
{
    if (QRY.isEmpty() || QRY.eof())
        return;
    auto s = [this](const char *c) { return QRY.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    ChaveID = idPessoa = QRY.fieldByName(QStringLiteral("idPessoa")).asInteger();
    EdtNmPessoa->setText(s("nmPessoa"));
    EdtCdTelefones->setText(s("cdTelefones"));
    EdtDsEmail->setText(s("dsEmail"));
    EdtNmRazaoSocial->setText(s("nmRazaoSocial"));
    EdtcdCNPJ->setText(s("cdCNPJ"));
    edtEmailResponsavel->setText(s("dsEmailResponsavel"));
    flSenhaGravada = QRY.fieldByName(QStringLiteral("flSenhaGravada")).asBoolean();
    // The password itself is not read from the row: the edit gets a text chosen from the mark
    // alone, and Dados later hands over both edit and mark.
    edtSenha->setText(TPessoaJuridica::TextoSenhaCarregada(flSenhaGravada));
}

void TfrmCadPessoaJuridica::Foco()
{
    EdtNmPessoa->setFocus();
    EdtNmPessoa->selectAll();
}

void TfrmCadPessoaJuridica::tbtGravaClick()
{
    // Validation comes before the base save, so a refused record never reaches SetInsert or
    // SetUpdate. Focus then goes to the trade name if it is blank, otherwise to the corporate
    // name.
    const QString msg = TPessoaJuridica::ValidaGravacao(Dados());
    if (!msg.isEmpty()) {
        Local->MSG_OK(msg, true);
        (EdtNmPessoa->text().trimmed().isEmpty() ? EdtNmPessoa : EdtNmRazaoSocial)->setFocus();
        return;
    }
    TfrmCad_SP::tbtGravaClick();
}

// Only warns: text and focus stay as they are, and whether the record can be saved is decided in
// tbtGravaClick.
void TfrmCadPessoaJuridica::EdtcdCNPJExit()
{
    const QString aviso = TPessoaJuridica::AvisoCNPJ(util::RetornaNumeros(EdtcdCNPJ->text()));
    if (!aviso.isEmpty())
        Local->MSG_OK(aviso);
}
