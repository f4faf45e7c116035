#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TGeral;

// What the "Principal" page of the user screen holds.
struct DadosUsuario {
    int idPessoa = 0;
    QString nmLogin;
    QString senhaDigitada;       // text of "Senha"
    bool flSenhaGravada = false; // the record shown has a stored password; false when including
    QString dtInativo;           // as typed, "dd/mm/yyyy"; no digits means empty
    QString dtVencimentoSenha;   // as typed
    int idFilial = 0;
    int idFuncionarioDorvik = 0; // 0: none chosen
    QString cdCPF;
    bool flBaixaVariasFiliais = false;
    bool flLoginTodasFiliais = false;
    bool flResponsavelPatrimonio = false;
    bool flPagamento = false;
    bool flNaoCancelaBoleto = false;
    bool flBurlaLimiteHorarioExpediente = false;
};

// Validation and saving of a user record, with the follow-up writes of a save.
class UsuarioCadastro {
public:
    enum Modo { Inclusao, Alteracao };

    struct Resultado {
        bool ok = true;
        QString mensagem;        // error to show when not ok
        QString campo;           // control to focus: "EdtNmLogin", "EdtDtInativo", "EdtDtVencimentoSenha", "EdtDsSenha"
        QStringList avisos;      // plain messages shown while the save goes on
        int idPessoa = 0;
    };

    static constexpr const char *MsgAjusteVencimento = "O vencimento da senha será ajustado para no máximo 1 ano!";

    // The latest password expiry an administrator may set: the server's date plus 12 months.
    static QDate LimiteVencimento(const QDate &hoje) { return hoje.addMonths(12); }
    // A typed date: Null when it holds no digits, an invalid QVariant when it is not a date.
    static QVariant LeData(const QString &texto);
    // Clamps a typed expiry to the limit; true when it was changed.
    static bool AjustaVencimento(QString &texto, const QDate &hoje);
    // The digest to store: Null (the stored one stays) while "Senha" still shows its placeholder.
    static QVariant DigestSenha(const QString &digitada, bool flSenhaGravada);
    static QString Placeholder();
    // True when another user already has the login (compared without regard to case).
    static bool LoginEmUso(const QString &login, int idPessoa);

    // Checks made before the branch chooser opens; fixes the expiry on the way. The context gives the
    // server's date and the password rules' parameters.
    Resultado Valida(TGeral &contexto, Modo modo, DadosUsuario &d);
    // Writes the record and its follow-ups in one transaction (a savepoint inside the screen's save).
    // On include the first branch becomes the user's branch and the others get visibility rows. A
    // procedure's refusal throws db::ProcedimentoRecusado and leaves nothing written; not ok only when
    // an include has no branch.
    Resultado Grava(Modo modo, DadosUsuario &d, const QList<int> &filiais = {});

    // Removes every group (with its audit row) and every stock location of a user.
    static void RetiraAcessosDeInativo(int idPessoa);
};
